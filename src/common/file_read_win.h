// A whole file read into memory, with a ceiling: a file larger than its
// caller expects is refused before anything is allocated for it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "common/scoped_win.h"

namespace win {

enum class FileRead {
  kRead,
  kMissing,   // no such file or folder on the path
  kTooLarge,  // larger than the caller's ceiling; nothing was read
  kFailed,    // the system refused; error says why
};

// Reads path into bytes (cleared first). Others may read, write or delete the
// file meanwhile: a file that shrinks gives what was there, one that grows
// gives the size it had when opened. error, when given, receives the
// system's error code on anything but kRead.
inline FileRead ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes,
                              DWORD* error = nullptr) {
  bytes.clear();
  DWORD ignored = 0;
  DWORD& why = error ? *error : ignored;
  why = ERROR_SUCCESS;
  const ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    why = GetLastError();
    return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? FileRead::kMissing
                                                                      : FileRead::kFailed;
  }
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.Get(), &size)) {
    why = GetLastError();
    return FileRead::kFailed;
  }
  if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    why = ERROR_FILE_TOO_LARGE;
    return FileRead::kTooLarge;
  }
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!ReadFile(file.Get(), &bytes[done], chunk, &got, nullptr)) {
      why = GetLastError();
      bytes.clear();
      return FileRead::kFailed;
    }
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  bytes.resize(done);
  return FileRead::kRead;
}

}  // namespace win
