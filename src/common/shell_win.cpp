#include "common/shell_win.h"

#include <windows.h>
#include <shellapi.h>

#include "common/links.h"

bool OpenLink(const std::string& link) {
  if (!IsOpenableLink(link)) return false;
  ShellExecuteA(nullptr, nullptr, link.c_str(), nullptr, nullptr, SW_SHOW);
  return true;
}
