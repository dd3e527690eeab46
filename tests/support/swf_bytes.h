// Small SWF files built in memory for the player's tests: a stage rectangle,
// frame rate and count, an optional background colour tag and one ShowFrame
// per frame. Header-only so that native and Win32 tests share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace swftest {

struct MovieSpec {
  char compression = 'F';     // 'F' or 'C'
  uint16_t frameRate = 12 << 8;  // 8.8 fixed point
  uint16_t frameCount = 10;
  int backgroundRgb = -1;     // -1: no SetBackgroundColor tag
  int widthPixels = 550, heightPixels = 400;
  std::vector<uint8_t> tagsBeforeBackground;  // raw tags placed first
};

inline void PutLe16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
inline void PutShortTag(std::vector<uint8_t>& out, unsigned code, const std::vector<uint8_t>& body) {
  PutLe16(out, (code << 6) | static_cast<unsigned>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

// The stage rectangle with 16-bit fields: 5 + 64 bits, padded to 9 bytes.
inline void PutRect(std::vector<uint8_t>& out, int width, int height) {
  const unsigned fields[4] = {0, static_cast<unsigned>(width * 20), 0,
                              static_cast<unsigned>(height * 20)};
  std::vector<bool> bits;
  for (int i = 4; i >= 0; --i) bits.push_back((16 >> i) & 1);
  for (unsigned f : fields)
    for (int i = 15; i >= 0; --i) bits.push_back((f >> i) & 1);
  for (size_t i = 0; i < bits.size(); i += 8) {
    unsigned byte = 0;
    for (size_t k = 0; k < 8; ++k) byte = byte << 1 | (i + k < bits.size() && bits[i + k]);
    out.push_back(static_cast<uint8_t>(byte));
  }
}

inline std::string MakeSwf(const MovieSpec& shape) {
  std::vector<uint8_t> body;
  PutRect(body, shape.widthPixels, shape.heightPixels);
  PutLe16(body, shape.frameRate);
  PutLe16(body, shape.frameCount);
  body.insert(body.end(), shape.tagsBeforeBackground.begin(), shape.tagsBeforeBackground.end());
  if (shape.backgroundRgb >= 0) {
    PutShortTag(body, 9, {static_cast<uint8_t>(shape.backgroundRgb >> 16),
                          static_cast<uint8_t>(shape.backgroundRgb >> 8),
                          static_cast<uint8_t>(shape.backgroundRgb)});
  }
  for (unsigned i = 0; i < shape.frameCount && i < 1000; ++i) PutShortTag(body, 1, {});
  PutShortTag(body, 0, {});

  std::vector<uint8_t> file = {static_cast<uint8_t>(shape.compression), 'W', 'S', 6};
  PutLe32(file, static_cast<uint32_t>(8 + body.size()));
  if (shape.compression == 'C') {
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, body.data(), static_cast<uLong>(body.size()));
    file.insert(file.end(), packed.begin(), packed.begin() + static_cast<long>(size));
  } else {
    file.insert(file.end(), body.begin(), body.end());
  }
  return std::string(file.begin(), file.end());
}

}  // namespace swftest
