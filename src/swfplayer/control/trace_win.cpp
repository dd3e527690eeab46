/*
 * Appends lines to the file named by FLASHSAVER_SWF_TRACE, which is read once at construction; an
 * empty path disables tracing. Each Line opens the file for appending, writes one UTF-8 line, then
 * closes it.
 */
#include "swfplayer/control/trace_win.h"

#include <windows.h>

#include "common/scoped_win.h"
#include "common/text_win.h"

namespace swfctl {

CallTrace::CallTrace() {
  wchar_t buffer[MAX_PATH * 2];
  const DWORD size = GetEnvironmentVariableW(L"FLASHSAVER_SWF_TRACE", buffer, ARRAYSIZE(buffer));
  // A value too long for the buffer makes the call return the size it needs, which is at least the
  // buffer size, so tracing stays off.
  if (size > 0 && size < ARRAYSIZE(buffer)) path_.assign(buffer, size);
}

void CallTrace::Line(const std::wstring& text) const {
  if (path_.empty()) return;
  const std::string utf8 = win::Narrow(text + L"\n", CP_UTF8);
  if (utf8.empty()) return;
  const win::ScopedHandle file(CreateFileW(path_.c_str(), FILE_APPEND_DATA,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  WriteFile(file.Get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace swfctl
