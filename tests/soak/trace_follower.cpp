#include "trace_follower.h"

#include <vector>

namespace soak {

size_t TraceFollower::Poll() {
  HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return puts_;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset_);
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  std::vector<char> buffer(1 << 16);
  DWORD read = 0;
  while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read > 0) {
    offset_ += read;
    partial_.append(buffer.data(), read);
    size_t start = 0;
    for (size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
      Line(partial_.substr(start, end - start));
    }
    partial_.erase(0, start);
  }
  CloseHandle(file);
  return puts_;
}

void TraceFollower::Line(const std::string& line) {
  if (line.rfind("put Movie ", 0) == 0) {
    const ULONGLONG now = GetTickCount64();
    if (puts_ > 0) {
      current_.ms = now - currentStart_;
      if (current_.ms > slowestMs_.ms) slowestMs_ = current_;
      if (current_.ticks > mostTicks_.ticks) mostTicks_ = current_;
    }
    ++puts_;
    current_ = Replacement();
    current_.movie = line.substr(10);
    currentStart_ = now;
  } else if (line.rfind("get FrameNum", 0) == 0) {
    ++current_.ticks;
  }
}

}  // namespace soak
