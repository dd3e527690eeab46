// Movies the reader must refuse or cut short with a clear status: never a
// crash, an unbounded allocation or an endless loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "swf_test_util.h"

namespace {

using namespace swfread_test;
using swf::MovieStatus;
using swftest::SwfWriter;
using swftest::TagBody;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A movie whose body is given raw after a valid stage header.
std::vector<uint8_t> WithTags(const std::vector<uint8_t>& tags, char compression = 'F',
                              uint8_t version = 10) {
  SwfWriter w(100, 100, 12, version);
  w.RawBytes(tags);
  w.End();
  return w.Finish(compression);
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

TEST(SwfBadInput, StatusTable) {
  const std::vector<uint8_t> good = [] {
    SwfWriter w;
    w.SetBackgroundColor(0xFF0000).ShowFrame().ShowFrame();
    return w.Finish('F');
  }();
  const std::vector<uint8_t> goodCompressed = [] {
    SwfWriter w;
    for (int i = 0; i < 200; ++i) w.SetBackgroundColor(static_cast<uint32_t>(i * 7919)).ShowFrame();
    return w.Finish('C');
  }();
  std::vector<uint8_t> lyingLength = good;
  lyingLength[4] = 0xFF;  // claims far more bytes than there are
  std::vector<uint8_t> garbledZlib = goodCompressed;
  for (size_t i = 20; i < 60; ++i) garbledZlib[i] ^= 0x5A;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    MovieStatus status;
  } cases[] = {
      {"empty", {}, MovieStatus::kEmpty},
      {"text file", Bytes("hello world, not a movie"), MovieStatus::kNotSwf},
      {"one byte", Bytes("F"), MovieStatus::kBadHeader},
      {"signature only", Bytes("FWS"), MovieStatus::kBadHeader},
      {"file header only", Cut(good, 8), MovieStatus::kBadHeader},
      {"inside the stage rectangle", Cut(good, 10), MovieStatus::kBadHeader},
      {"LZMA", Bytes(std::string("ZWS\x0D\x10\0\0\0", 8) + std::string(40, '\0')), MovieStatus::kLzmaNotSupported},
      {"AS3 flag", WithTags(TagBody().U8(0).b), MovieStatus::kOk},  // placeholder, replaced below
      {"cut inside a tag header", Cut(good, good.size() - 3), MovieStatus::kTruncated},
      {"cut inside a tag body", Cut(good, 8 + 9 + 4 + 3), MovieStatus::kTruncated},
      {"stated length longer, End tag present", lyingLength, MovieStatus::kOk},
      {"End tag missing, shorter than stated", Cut(good, good.size() - 2), MovieStatus::kTruncated},
      {"cut compressed stream", Cut(goodCompressed, goodCompressed.size() / 2), MovieStatus::kTruncated},
      {"garbled compressed stream", garbledZlib, MovieStatus::kCorrupt},
      {"compressed header only", Cut(goodCompressed, 8), MovieStatus::kBadHeader},
  };
  // FileAttributes with the ActionScript 3 flag, and DoABC without it.
  {
    SwfWriter w;
    w.FileAttributes(0x08).ShowFrame();
    cases[7] = {"AS3 flag", w.Finish(), MovieStatus::kActionScript3};
  }
  for (const Case& c : cases) {
    const swf::Movie m = Read(c.bytes);
    EXPECT_EQ(m.status, c.status) << c.name << ": " << swf::MovieStatusName(m.status) << " " << m.message;
    if (m.status != MovieStatus::kOk) {
      EXPECT_FALSE(m.message.empty()) << c.name;
      EXPECT_EQ(m.message.find('\n'), std::string::npos) << c.name;
    }
    EXPECT_EQ(m.Playable(), c.status == MovieStatus::kOk || c.status == MovieStatus::kTruncated) << c.name;
  }
  SwfWriter abc;
  abc.Tag(82, TagBody().U32(1).Str("x")).ShowFrame();
  EXPECT_EQ(Read(abc.Finish()).status, MovieStatus::kActionScript3);
}

TEST(SwfBadInput, TruncatedMovieKeepsTheFramesBeforeTheCut) {
  SwfWriter w;
  w.SetBackgroundColor(0x112233).ShowFrame();
  w.SetBackgroundColor(0x445566).ShowFrame();
  w.DoAction(std::vector<uint8_t>(100, 0));
  const std::vector<uint8_t> all = w.Finish();
  const swf::Movie m = Read(Cut(all, all.size() - 40));
  EXPECT_EQ(m.status, MovieStatus::kTruncated);
  EXPECT_EQ(m.root.frames.size(), 2u);
  EXPECT_TRUE(m.hasBackground);
}

TEST(SwfBadInput, MalformedTagsAreSkippedAndReported) {
  std::vector<uint8_t> tags;
  // DefineShape with an absurd fill count and a few bytes.
  swftest::PutTag(tags, 2, TagBody().U16(1).Rect(0, 10, 0, 10).U8(0xFF).U8(0xFF).U8(0xFF).b);
  // A PlaceObject2 that promises a name and a matrix and ends.
  swftest::PutTag(tags, 26, {0x26, 0x01, 0x00});
  // A fill style of an unknown type.
  swftest::PutTag(tags, 32, TagBody().U16(2).Rect(0, 10, 0, 10).U8(1).U8(0x77).U8(0).U8(0).b);
  // Clip actions whose size runs past the tag.
  swftest::PutTag(tags, 26, TagBody().U8(0x80).U16(1).U16(0).U32(1).U32(1).U32(1000).U8(0).b);
  // A filter of an unknown kind.
  swftest::PutTag(tags, 70, TagBody().U8(0).U8(0x01).U16(1).U8(1).U8(9).b);
  // DefineFont whose offset table says it has no glyphs: a font, empty.
  swftest::PutTag(tags, 10, {1, 0, 0, 0});
  // A good tag after them all.
  swftest::PutTag(tags, 9, {1, 2, 3});
  swftest::PutTag(tags, 1, {});
  const swf::Movie m = Read(WithTags(tags));
  ASSERT_EQ(m.status, MovieStatus::kOk) << m.message;
  const auto all = AllTags(m.root);
  ASSERT_EQ(all.size(), 7u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(all[i]->state, swf::TagState::kMalformed) << i;
    EXPECT_EQ(all[i]->record, nullptr);
  }
  ASSERT_NE(all[5]->As<swf::DefineFont>(), nullptr);
  EXPECT_TRUE(all[5]->As<swf::DefineFont>()->glyphs.empty());
  EXPECT_NE(all[6]->As<swf::SetBackgroundColor>(), nullptr);
  EXPECT_EQ(m.problemCount, 5u);
  ASSERT_EQ(m.problems.size(), 5u);
  EXPECT_NE(m.problems[0].find("DefineShape"), std::string::npos) << m.problems[0];
}

TEST(SwfBadInput, ProblemListIsCapped) {
  std::vector<uint8_t> tags;
  for (int i = 0; i < 500; ++i) swftest::PutTag(tags, 28, {0x01});  // RemoveObject2 one byte short
  swf::ReadOptions options;
  options.maxProblems = 10;
  const swf::Movie m = Read(WithTags(tags), options);
  EXPECT_EQ(m.problemCount, 500u);
  EXPECT_EQ(m.problems.size(), 10u);
}

TEST(SwfBadInput, CompressedBombStopsAtTheLimit) {
  // 64 MB of zeros inflate from about 64 KB.
  std::vector<uint8_t> zeros(64u << 20, 0);
  std::vector<uint8_t> file = {'C', 'W', 'S', 10, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::vector<uint8_t> packed = SwfWriter::Deflate(zeros);
  zeros = std::vector<uint8_t>();
  file.insert(file.end(), packed.begin(), packed.end());
  swf::ReadOptions options;
  options.maxMovieBytes = 8u << 20;
  const swf::Movie m = Read(file, options);
  EXPECT_EQ(m.status, MovieStatus::kTooLarge);
  EXPECT_NE(m.message.find("8 MB"), std::string::npos) << m.message;
}

// A compressed body is inflated in chunks: whatever its header says, the
// body comes out whole, its last tag included.
TEST(SwfBadInput, CompressedBodyOfManyChunksReadsWhole) {
  for (const size_t size : {size_t{100} << 10, size_t{9} << 20}) {
    SwfWriter w(100, 100, 12);
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    w.Tag(87, TagBody().U16(1).U32(0).Raw(data), true);  // DefineBinaryData
    w.ShowFrame();
    w.SetBackgroundColor(0x12AB34).ShowFrame();
    for (const bool truthful : {true, false}) {
      std::vector<uint8_t> file = w.Finish('C');
      if (!truthful) file[4] = file[5] = file[6] = file[7] = 0;  // a length that lies small
      const swf::Movie m = Read(file);
      EXPECT_EQ(m.status, MovieStatus::kOk) << size << " " << truthful << " " << m.message;
      EXPECT_EQ(m.root.frames.size(), 2u) << size << " " << truthful;
      EXPECT_EQ(m.background, (swf::Rgba{0x12, 0xAB, 0x34, 255})) << size << " " << truthful;
    }
  }
}

TEST(SwfBadInput, RecordMemoryIsBudgeted) {
  // Text records whose glyphs take no bits: 255 entries from two bytes.
  TagBody text;
  text.U16(1).Rect(0, 1, 0, 1).Matrix(swftest::Matrix()).U8(0).U8(0);
  for (int i = 0; i < 20000; ++i) text.U8(0x80).U8(255);
  text.U8(0);
  std::vector<uint8_t> tags;
  swftest::PutTag(tags, 11, text.b, true);
  swf::ReadOptions options;
  options.maxRecordBytes = 4u << 20;
  const swf::Movie m = Read(WithTags(tags), options);
  EXPECT_EQ(m.status, MovieStatus::kTooLarge) << m.message;
  EXPECT_TRUE(m.root.frames.empty());
  // Within the default budget the same movie reads.
  EXPECT_EQ(Read(WithTags(tags)).status, MovieStatus::kOk);

  // Tiny tags with large records: a PlaceObject2 of three bytes.
  std::vector<uint8_t> places;
  for (int i = 0; i < 100000; ++i) swftest::PutTag(places, 26, {0x00, 0x01, 0x00});
  options.maxRecordBytes = 8u << 20;
  EXPECT_EQ(Read(WithTags(places), options).status, MovieStatus::kTooLarge);
}

TEST(SwfBadInput, DeepSpriteNestingIsBounded) {
  SwfWriter inner;
  inner.ShowFrame();
  for (int depth = 0; depth < 2000; ++depth) {
    SwfWriter outer;
    outer.DefineSprite(static_cast<uint16_t>(depth + 1), inner);
    outer.ShowFrame();
    inner = outer;
  }
  const swf::Movie m = Read(inner.Finish());
  ASSERT_EQ(m.status, MovieStatus::kOk) << m.message;
  // The allowed levels decode; the one below them is a malformed tag.
  const swf::Timeline* t = &m.root;
  int levels = 0;
  while (const auto* s = Find<swf::DefineSprite>(*t)) {
    t = &s->timeline;
    ++levels;
  }
  EXPECT_EQ(levels, 8);
  EXPECT_GE(m.problemCount, 1u);
}

TEST(SwfBadInput, SpriteWithATagPastItsEndKeepsItsFrames) {
  TagBody sprite;
  sprite.U16(3).U16(2);
  swftest::PutTag(sprite.b, 1, {});
  sprite.U16(9 << 6 | 10).U8(1);  // claims 10 bytes, has 1
  std::vector<uint8_t> tags;
  swftest::PutTag(tags, 39, sprite.b, true);
  swftest::PutTag(tags, 1, {});
  const swf::Movie m = Read(WithTags(tags));
  ASSERT_EQ(m.status, MovieStatus::kOk);
  const auto* s = Find<swf::DefineSprite>(m.root);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->timeline.frames.size(), 1u);
  EXPECT_EQ(m.problemCount, 1u);
}

TEST(SwfBadInput, MillionTagsReadInBoundedTime) {
  std::vector<uint8_t> tags;
  tags.reserve(2u << 20);
  for (int i = 0; i < 1000000; ++i) swftest::PutTag(tags, i % 2 ? 1 : 9, i % 2 ? std::vector<uint8_t>{} : std::vector<uint8_t>{1, 2, 3});
  const auto start = std::chrono::steady_clock::now();
  const swf::Movie m = Read(WithTags(tags));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(m.status, MovieStatus::kOk);
  EXPECT_EQ(m.root.frames.size(), 500000u);
  // Generous for a sanitized debug build: a quadratic walk would take minutes.
  EXPECT_LT(seconds, 30.0);
}

TEST(SwfBadInput, FilesThatCannotBeOpenedOrReadWhole) {
  const swf::Movie missing = swf::ReadMovieFile("/nonexistent/folder/movie.swf");
  EXPECT_EQ(missing.status, MovieStatus::kUnreadable);
  EXPECT_NE(missing.message.find("cannot open"), std::string::npos);

  for (char compression : {'F', 'C'}) {
    SwfWriter w;
    w.SetBackgroundColor(0x0000FF).ShowFrame();
    const std::vector<uint8_t> bytes = w.Finish(compression);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const swf::Movie m = swf::ReadMovieStream(f);
    EXPECT_EQ(m.status, MovieStatus::kOk) << compression << " " << m.message;
    EXPECT_EQ(m.background, (swf::Rgba{0, 0, 255, 255}));
  }
}

}  // namespace
