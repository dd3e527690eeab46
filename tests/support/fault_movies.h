// Movies that a show may meet on a user's disk and must survive: broken,
// huge on paper, bombs, scripts that never end or never stop making things.
// Shared by the fault table of the black-box tests and the soak run.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "avm1_assembler.h"
#include "demo_movies.h"
#include "swf_writer.h"

namespace faultmovie {

using namespace swftest;

// A playing movie of a few frames with a stage colour, for between the bad ones.
inline std::string Plain(uint32_t rgb = 0x336699, int frames = 6) {
  SwfWriter movie(550, 400, 24);
  movie.SetBackgroundColor(rgb);
  for (int i = 0; i < frames; ++i) movie.ShowFrame();
  return movie.FinishString('C');
}

// The first part of a compressed movie: the stream ends in mid-tag.
inline std::string Truncated() {
  const std::string whole = demo::AuroraMovie().FinishString('C');
  return whole.substr(0, whole.size() * 3 / 5);
}

inline std::string Garbage() {
  std::string bytes(4096, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  bytes[0] = 'F', bytes[1] = 'W', bytes[2] = 'S';  // a movie at first sight
  return bytes;
}

// A header that claims 2 GB of file, a stage of 6,000 x 6,000 pixels and
// 65,535 frames, over a few real frames.
inline std::string HugeDeclared() {
  SwfWriter movie(6000, 6000, 60);
  movie.SetFrameCount(65535);
  movie.SetBackgroundColor(0x205020);
  for (int i = 0; i < 4; ++i) movie.ShowFrame();
  std::string file = movie.FinishString('F');
  const uint32_t claimed = 0x7FFFFFF0u;
  for (int k = 0; k < 4; ++k) file[4 + k] = static_cast<char>(claimed >> (8 * k));
  return file;
}

// A compressed movie whose body inflates to `gigabytes` GB of zeros (and
// says so in its header, as far as 32 bits can). The zlib stream is made
// without the zeros: after a full flush the compressor starts afresh, so
// the bytes for one megabyte of zeros repeat as they are.
inline std::string ZipBomb(int gigabytes = 3) {
  std::vector<uint8_t> zeros(1 << 20, 0);
  z_stream z = {};
  deflateInit(&z, 9);
  std::vector<uint8_t> out(1 << 16);
  auto deflateChunk = [&](int flush) {
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    return std::string(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
  };
  const std::string first = deflateChunk(Z_FULL_FLUSH);  // with the zlib header
  const std::string repeat = deflateChunk(Z_FULL_FLUSH);
  deflateEnd(&z);
  const uint64_t megabytes = static_cast<uint64_t>(gigabytes) * 1024;
  std::string file = {'C', 'W', 'S', 10};
  const uint32_t claimed = 0xFFFFFFFFu;
  for (int k = 0; k < 4; ++k) file.push_back(static_cast<char>(claimed >> (8 * k)));
  file += first;
  for (uint64_t i = 1; i < megabytes; ++i) file += repeat;
  // An empty final block, then the Adler-32 of that many zeros.
  file += std::string("\x03\x00", 2);
  const uint32_t b = static_cast<uint32_t>((megabytes << 20) % 65521u);
  const uint32_t adler = (b << 16) | 1u;
  for (int k = 3; k >= 0; --k) file.push_back(static_cast<char>(adler >> (8 * k)));
  return file;
}

// A movie of two frames whose first frame runs the script.
inline std::string Scripted(const std::string& source, uint32_t rgb = 0x802020) {
  SwfWriter movie(550, 400, 24, 6);
  movie.SetBackgroundColor(rgb);
  movie.DoAction(avm1asm::Assembler(source).Assemble());
  movie.ShowFrame();
  movie.ShowFrame();
  return movie.FinishString('C');
}

inline std::string EndlessLoop() {
  return Scripted(R"(
loop:
  jump loop
)");
}

inline std::string UnboundedRecursion() {
  return Scripted(R"(
function f() {
  push 0, "f"
  callFunction
  return
}
push 0, "f"
callFunction
pop
)");
}

// duplicateMovieClip of a named clip a million times, each at a new depth.
inline std::string MillionDuplicates() {
  SwfWriter movie(550, 400, 24, 6);
  movie.SetBackgroundColor(0x202080);
  ShapeSpec dot;
  dot.fills.push_back(FillSpec::Solid(0xFFFFFFFF));
  dot.Fill1(1).Rect(0, 0, 200, 200);
  movie.DefineShape(1, dot);
  SwfWriter sprite;
  sprite.PlaceObject2(Place::New(1, 1));
  sprite.ShowFrame();
  movie.DefineSprite(2, sprite);
  Place clip = Place::New(2, 1);
  clip.name = "mc";
  movie.PlaceObject2(clip);
  movie.DoAction(avm1asm::Assembler(R"(
push "i", 0
setVariable
loop:
push "mc", "d", "i"
getVariable
add2
push "i"
getVariable
push 10
add2
cloneSprite
push "i", "i"
getVariable
increment
setVariable
push "i"
getVariable
push 1000000
less2
if loop
)").Assemble());
  movie.ShowFrame();
  movie.ShowFrame();
  return movie.FinishString('C');
}

// Every frame loads the movie's own file into level 0 and its variables.
inline std::string LoadsItself(const std::string& ownName) {
  return Scripted("getURL \"" + ownName + "\" \"_level0\"\n"
                  "push \"" + ownName + "\", \"_root\"\n"
                  "getURL2 0xC0\n");
}

}  // namespace faultmovie
