#include "swfplayer/core/swf_header.h"

#include <cstring>

namespace swf {
namespace {

constexpr uint16_t kTagEnd = 0;
constexpr uint16_t kTagShowFrame = 1;
constexpr uint16_t kTagSetBackgroundColor = 9;
// The background colour belongs to the first frame; a movie that keeps it
// behind more tags than this is not worth reading further for it.
constexpr int kMaxTagsWalked = 4096;
constexpr uint64_t kMaxBytesSkipped = 16u << 20;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadExact(ByteSource& source, uint8_t* buffer, size_t size) {
  return source.Read(buffer, size) == size;
}

// The stage rectangle: 5 bits of field width, then four signed fields.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Read(int bits, uint32_t& value) {
    value = 0;
    for (int i = 0; i < bits; ++i) {
      if (position_ / 8 >= size_) return false;
      const int bit = (data_[position_ / 8] >> (7 - position_ % 8)) & 1;
      value = (value << 1) | static_cast<uint32_t>(bit);
      ++position_;
    }
    return true;
  }
  bool ReadSigned(int bits, int32_t& value) {
    uint32_t raw = 0;
    if (!Read(bits, raw)) return false;
    if (bits > 0 && bits < 32 && (raw & (1u << (bits - 1)))) raw |= ~0u << bits;
    std::memcpy(&value, &raw, sizeof value);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

void FindBackground(ByteSource& body, SwfInfo& info) {
  uint64_t skipped = 0;
  for (int tags = 0; tags < kMaxTagsWalked; ++tags) {
    uint8_t head[6];
    if (!ReadExact(body, head, 2)) return;
    const uint16_t code = static_cast<uint16_t>(Le16(head) >> 6);
    uint32_t length = Le16(head) & 0x3F;
    if (length == 0x3F) {
      if (!ReadExact(body, head + 2, 4)) return;
      length = Le32(head + 2);
    }
    if (code == kTagEnd || code == kTagShowFrame) return;
    if (code == kTagSetBackgroundColor) {
      uint8_t rgb[3];
      if (length < 3 || !ReadExact(body, rgb, 3)) return;
      info.hasBackground = true;
      info.backgroundRgb = (static_cast<uint32_t>(rgb[0]) << 16) |
                           (static_cast<uint32_t>(rgb[1]) << 8) | rgb[2];
      return;
    }
    skipped += length;
    if (skipped > kMaxBytesSkipped || body.Skip(length) != length) return;
  }
}

SwfReadStatus ReadBody(ByteSource& body, SwfInfo& info) {
  // The rectangle takes at most 17 bytes (5 + 4 x 31 bits), then rate and count.
  uint8_t rect[17];
  if (!ReadExact(body, rect, 1)) return SwfReadStatus::kTruncated;
  const int bits = rect[0] >> 3;
  const size_t rectBytes = (5 + 4 * static_cast<size_t>(bits) + 7) / 8;
  if (!ReadExact(body, rect + 1, rectBytes - 1)) return SwfReadStatus::kTruncated;
  BitReader reader(rect, rectBytes);
  uint32_t ignored = 0;
  reader.Read(5, ignored);
  reader.ReadSigned(bits, info.xMin);
  reader.ReadSigned(bits, info.xMax);
  reader.ReadSigned(bits, info.yMin);
  reader.ReadSigned(bits, info.yMax);

  uint8_t counts[4];
  if (!ReadExact(body, counts, 4)) return SwfReadStatus::kTruncated;
  info.frameRate = Le16(counts);
  info.frameCount = Le16(counts + 2);
  FindBackground(body, info);
  return SwfReadStatus::kOk;
}

}  // namespace

const char* StatusName(SwfReadStatus status) {
  switch (status) {
    case SwfReadStatus::kOk: return "ok";
    case SwfReadStatus::kEmpty: return "empty";
    case SwfReadStatus::kNotSwf: return "not a SWF file";
    case SwfReadStatus::kTruncated: return "truncated";
    case SwfReadStatus::kUnsupported: return "unsupported compression";
    case SwfReadStatus::kCorrupt: return "corrupt";
    case SwfReadStatus::kUnreadable: return "unreadable";
  }
  return "?";
}

int32_t SwfInfo::WidthPixels() const {
  return static_cast<int32_t>((static_cast<int64_t>(xMax) - xMin) / 20);
}
int32_t SwfInfo::HeightPixels() const {
  return static_cast<int32_t>((static_cast<int64_t>(yMax) - yMin) / 20);
}

SwfReadStatus ReadSwfInfo(ByteSource& source, SwfInfo& info) {
  info = SwfInfo{};
  uint8_t head[8];
  const size_t got = source.Read(head, sizeof head);
  if (got == 0) return source.Failed() ? SwfReadStatus::kUnreadable : SwfReadStatus::kEmpty;
  if (got < 3 || head[1] != 'W' || head[2] != 'S' ||
      (head[0] != 'F' && head[0] != 'C' && head[0] != 'Z')) {
    return got < 3 && source.Failed() ? SwfReadStatus::kUnreadable : SwfReadStatus::kNotSwf;
  }
  if (got < sizeof head) return SwfReadStatus::kTruncated;
  info.compression = static_cast<char>(head[0]);
  info.version = head[3];
  info.fileLength = Le32(head + 4);

  if (info.compression == 'Z') return SwfReadStatus::kUnsupported;
  if (info.compression == 'F') {
    const SwfReadStatus status = ReadBody(source, info);
    return status == SwfReadStatus::kTruncated && source.Failed() ? SwfReadStatus::kUnreadable
                                                                  : status;
  }
  InflateSource body(source);
  const SwfReadStatus status = ReadBody(body, info);
  if (status == SwfReadStatus::kTruncated && body.Failed()) {
    return source.Failed() ? SwfReadStatus::kUnreadable : SwfReadStatus::kCorrupt;
  }
  return status;
}

SwfReadStatus ReadSwfInfo(const uint8_t* data, size_t size, SwfInfo& info) {
  MemorySource source(data, size);
  return ReadSwfInfo(source, info);
}

}  // namespace swf
