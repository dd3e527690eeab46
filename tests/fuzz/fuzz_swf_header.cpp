// The SWF header reader takes whatever a movie file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "swfplayer/core/swf_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  swf::SwfInfo info;
  const swf::SwfReadStatus status = swf::ReadSwfInfo(data, size, info);
  if (status == swf::SwfReadStatus::kOk && info.hasBackground && info.backgroundRgb > 0xFFFFFF) {
    std::abort();
  }
  // Also through the deflate path: the same bytes as the body of a "CWS" file.
  uint8_t* wrapped = static_cast<uint8_t*>(std::malloc(size + 8));
  if (!wrapped) return 0;
  const uint8_t head[8] = {'C', 'W', 'S', 10, 0, 0, 0, 0};
  for (size_t i = 0; i < 8; ++i) wrapped[i] = head[i];
  for (size_t i = 0; i < size; ++i) wrapped[8 + i] = data[i];
  swf::ReadSwfInfo(wrapped, size + 8, info);
  std::free(wrapped);
  return 0;
}
