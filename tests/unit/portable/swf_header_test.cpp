#include "swfplayer/core/swf_header.h"

#include <gtest/gtest.h>

#include <string>

#include "../../support/swf_bytes.h"

namespace {

using swf::SwfInfo;
using swf::SwfReadStatus;
using swftest::MakeSwf;
using swftest::MovieSpec;

SwfReadStatus Read(const std::string& bytes, SwfInfo& info) {
  return swf::ReadSwfInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info);
}

// Counts what the reader takes, to show it stops early.
class CountingSource : public swf::ByteSource {
 public:
  explicit CountingSource(const std::string& bytes)
      : inner_(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) {}
  size_t Read(uint8_t* buffer, size_t size) override {
    const size_t got = inner_.Read(buffer, size);
    taken += got;
    return got;
  }
  size_t taken = 0;

 private:
  swf::MemorySource inner_;
};

TEST(SwfHeader, ReadsPlainAndCompressedHeaders) {
  for (char compression : {'F', 'C'}) {
    MovieSpec shape;
    shape.compression = compression;
    shape.frameRate = 0x1880;  // 24.5 fps
    shape.frameCount = 37;
    shape.backgroundRgb = 0x336699;
    shape.widthPixels = 640;
    shape.heightPixels = 480;
    SwfInfo info;
    ASSERT_EQ(Read(MakeSwf(shape), info), SwfReadStatus::kOk) << compression;
    EXPECT_EQ(info.compression, compression);
    EXPECT_EQ(info.version, 6);
    EXPECT_EQ(info.frameRate, 0x1880);
    EXPECT_EQ(info.frameCount, 37);
    EXPECT_EQ(info.WidthPixels(), 640);
    EXPECT_EQ(info.HeightPixels(), 480);
    EXPECT_TRUE(info.hasBackground);
    EXPECT_EQ(info.backgroundRgb, 0x336699u);
  }
}

TEST(SwfHeader, BackgroundFoundBehindOtherTagsIncludingLongOnes) {
  MovieSpec shape;
  shape.backgroundRgb = 0xFF8000;
  // A FileAttributes tag (short form) and a 70-byte tag in the long form.
  swftest::PutShortTag(shape.tagsBeforeBackground, 69, {0, 0, 0, 0});
  swftest::PutLe16(shape.tagsBeforeBackground, (77 << 6) | 0x3F);
  swftest::PutLe32(shape.tagsBeforeBackground, 70);
  shape.tagsBeforeBackground.insert(shape.tagsBeforeBackground.end(), 70, 0xAB);
  for (char compression : {'F', 'C'}) {
    shape.compression = compression;
    SwfInfo info;
    ASSERT_EQ(Read(MakeSwf(shape), info), SwfReadStatus::kOk);
    EXPECT_TRUE(info.hasBackground);
    EXPECT_EQ(info.backgroundRgb, 0xFF8000u);
  }
}

TEST(SwfHeader, NoBackgroundAfterTheFirstFrameOrPastTheData) {
  MovieSpec late;
  swftest::PutShortTag(late.tagsBeforeBackground, 1, {});  // ShowFrame first
  late.backgroundRgb = 0x123456;
  MovieSpec overlong;
  swftest::PutLe16(overlong.tagsBeforeBackground, (77 << 6) | 0x3F);
  swftest::PutLe32(overlong.tagsBeforeBackground, 0xFFFFFFF0u);
  overlong.backgroundRgb = 0x123456;
  MovieSpec shortTag;  // a colour tag with one byte
  swftest::PutShortTag(shortTag.tagsBeforeBackground, 9, {0x77});
  for (const MovieSpec& shape : {late, overlong, shortTag}) {
    SwfInfo info;
    EXPECT_EQ(Read(MakeSwf(shape), info), SwfReadStatus::kOk);
    EXPECT_FALSE(info.hasBackground);
  }
}

TEST(SwfHeader, BrokenFilesGiveAStatus) {
  const std::string good = MakeSwf(MovieSpec{});
  std::string badZlib = MakeSwf(MovieSpec{});
  badZlib[0] = 'C';
  const struct {
    const char* name;
    std::string bytes;
    SwfReadStatus expected;
  } cases[] = {
      {"empty", "", SwfReadStatus::kEmpty},
      {"text", "hello, this is not a movie", SwfReadStatus::kNotSwf},
      {"two bytes", "FW", SwfReadStatus::kNotSwf},
      {"signature only", "FWS", SwfReadStatus::kTruncated},
      {"cut in the rectangle", good.substr(0, 12), SwfReadStatus::kTruncated},
      {"cut before the frame count", good.substr(0, 19), SwfReadStatus::kTruncated},
      {"lzma", "ZWS\x0d" + good.substr(4), SwfReadStatus::kUnsupported},
      {"zlib signature, plain body", badZlib, SwfReadStatus::kCorrupt},
      {"lower case", "fws" + good.substr(3), SwfReadStatus::kNotSwf},
  };
  for (const auto& c : cases) {
    SwfInfo info;
    EXPECT_EQ(Read(c.bytes, info), c.expected) << c.name;
  }
}

TEST(SwfHeader, EveryCutOfAFileIsSafe) {
  for (char compression : {'F', 'C'}) {
    MovieSpec shape;
    shape.compression = compression;
    shape.backgroundRgb = 0x00FF00;
    const std::string whole = MakeSwf(shape);
    for (size_t size = 0; size <= whole.size(); ++size) {
      SwfInfo info;
      const SwfReadStatus status = Read(whole.substr(0, size), info);
      if (status == SwfReadStatus::kOk) {
        EXPECT_EQ(info.frameCount, 10) << size;
        EXPECT_TRUE(!info.hasBackground || info.backgroundRgb == 0x00FF00u) << size;
      }
    }
  }
}

TEST(SwfHeader, CompressedMovieIsReadOnlyAsFarAsNeeded) {
  // The colour, then a megabyte of incompressible bytes in one long tag.
  MovieSpec shape;
  shape.compression = 'C';
  shape.frameCount = 1;
  std::vector<uint8_t>& tags = shape.tagsBeforeBackground;
  swftest::PutShortTag(tags, 9, {0, 0, 0xFF});
  const uint32_t fillerSize = 1 << 20;
  swftest::PutLe16(tags, (77 << 6) | 0x3F);
  swftest::PutLe32(tags, fillerSize);
  uint32_t x = 12345;
  for (uint32_t i = 0; i < fillerSize; ++i) {
    x = x * 1103515245u + 12345u;
    tags.push_back(static_cast<uint8_t>(x >> 24));
  }
  const std::string bytes = MakeSwf(shape);
  ASSERT_GT(bytes.size(), fillerSize);

  CountingSource source(bytes);
  SwfInfo info;
  ASSERT_EQ(swf::ReadSwfInfo(source, info), SwfReadStatus::kOk);
  EXPECT_TRUE(info.hasBackground);
  EXPECT_EQ(info.backgroundRgb, 0x0000FFu);
  EXPECT_LE(source.taken, 8u + 4096u);
}

}  // namespace
