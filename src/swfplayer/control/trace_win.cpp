#include "swfplayer/control/trace_win.h"

#include <windows.h>

#include <vector>

namespace swfctl {

CallTrace::CallTrace() {
  wchar_t buffer[MAX_PATH * 2];
  const DWORD size = GetEnvironmentVariableW(L"FLASHSAVER_SWF_TRACE", buffer, ARRAYSIZE(buffer));
  if (size > 0 && size < ARRAYSIZE(buffer)) path_.assign(buffer, size);
}

void CallTrace::Line(const std::wstring& text) const {
  if (path_.empty()) return;
  const std::wstring line = text + L"\n";
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                        nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return;
  std::vector<char> utf8(static_cast<size_t>(bytes));
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  HANDLE file = CreateFileW(path_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace swfctl
