#include "swfplayer/core/byte_source.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace swf {

uint64_t ByteSource::Skip(uint64_t count) {
  uint8_t scratch[4096];
  uint64_t skipped = 0;
  while (skipped < count) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof scratch, count - skipped));
    const size_t got = Read(scratch, want);
    skipped += got;
    if (got < want) break;
  }
  return skipped;
}

size_t MemorySource::Read(uint8_t* buffer, size_t size) {
  const size_t n = std::min(size, size_ - position_);
  if (n > 0) std::memcpy(buffer, data_ + position_, n);
  position_ += n;
  return n;
}

uint64_t MemorySource::Skip(uint64_t count) {
  const uint64_t n = std::min<uint64_t>(count, size_ - position_);
  position_ += static_cast<size_t>(n);
  return n;
}

FileSource::~FileSource() {
  if (file_) std::fclose(file_);
}

size_t FileSource::Read(uint8_t* buffer, size_t size) {
  return file_ ? std::fread(buffer, 1, size, file_) : 0;
}

bool FileSource::Failed() const { return !file_ || std::ferror(file_) != 0; }

struct InflateSource::State {
  z_stream stream{};
  uint8_t input[4096];
  bool initialised = false;
};

InflateSource::InflateSource(ByteSource& compressed)
    : compressed_(compressed), state_(std::make_unique<State>()) {
  state_->initialised = inflateInit(&state_->stream) == Z_OK;
  failed_ = !state_->initialised;
}

InflateSource::~InflateSource() {
  if (state_->initialised) inflateEnd(&state_->stream);
}

size_t InflateSource::Read(uint8_t* buffer, size_t size) {
  if (failed_ || ended_ || size == 0) return 0;
  z_stream& s = state_->stream;
  s.next_out = buffer;
  // zlib counts in uInt; the reader never asks for more than a few KiB.
  s.avail_out = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
  const size_t asked = s.avail_out;
  while (s.avail_out > 0) {
    if (s.avail_in == 0) {
      const size_t got = compressed_.Read(state_->input, sizeof state_->input);
      if (got == 0) {
        // The compressed data ends before the stream does: a cut file.
        ended_ = true;
        if (compressed_.Failed()) failed_ = true;
        break;
      }
      s.next_in = state_->input;
      s.avail_in = static_cast<uInt>(got);
    }
    const int result = inflate(&s, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      ended_ = true;
      break;
    }
    if (result != Z_OK && !(result == Z_BUF_ERROR && s.avail_in == 0)) {
      failed_ = true;
      break;
    }
  }
  return asked - s.avail_out;
}

}  // namespace swf
