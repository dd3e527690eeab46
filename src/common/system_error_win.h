// The system's own words for an error code (a Win32 error or an HRESULT),
// for messages that tell the user why something failed.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// One line without the trailing line break; the code itself when the system
// has no text for it.
inline std::string SystemMessage(DWORD error) {
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string message = length ? std::string(buffer, length) : std::string();
  if (buffer) LocalFree(buffer);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(error) : message;
}

}  // namespace win
