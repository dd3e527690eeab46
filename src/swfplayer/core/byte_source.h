// Where the SWF reader takes its bytes from: memory, an open file, or a zlib
// stream over either. Reading stops where the reader has what it needs, so a
// large movie costs no more than its first few hundred bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace swf {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to size bytes; fewer only at the end of the data or on an error.
  virtual size_t Read(uint8_t* buffer, size_t size) = 0;
  // Skips count bytes; returns how many were really skipped.
  virtual uint64_t Skip(uint64_t count);
  // True when the data could not be read (as opposed to ending early).
  virtual bool Failed() const { return false; }
};

class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Read(uint8_t* buffer, size_t size) override;
  uint64_t Skip(uint64_t count) override;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// Owns the file and closes it.
class FileSource : public ByteSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  size_t Read(uint8_t* buffer, size_t size) override;
  bool Failed() const override;

 private:
  std::FILE* file_;
};

// Inflates a zlib stream read from another source.
class InflateSource : public ByteSource {
 public:
  explicit InflateSource(ByteSource& compressed);
  ~InflateSource() override;
  InflateSource(const InflateSource&) = delete;
  InflateSource& operator=(const InflateSource&) = delete;
  size_t Read(uint8_t* buffer, size_t size) override;
  bool Failed() const override { return failed_; }

 private:
  struct State;
  ByteSource& compressed_;
  std::unique_ptr<State> state_;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace swf
