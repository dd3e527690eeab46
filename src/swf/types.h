// The small value types that SWF records are built from. Coordinates and
// lengths are in twips (1/20 pixel) as the file stores them; fixed-point
// numbers are kept as doubles, which hold 8.8 and 16.16 values exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swf {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Rgba& o) const { return !(*this == o); }
};

struct Rect {
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool operator==(const Rect& o) const {
    return xMin == o.xMin && xMax == o.xMax && yMin == o.yMin && yMax == o.yMax;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

// x' = x * scaleX + y * rotateSkew1 + translateX
// y' = x * rotateSkew0 + y * scaleY + translateY
struct Matrix {
  double scaleX = 1, rotateSkew0 = 0, rotateSkew1 = 0, scaleY = 1;
  int32_t translateX = 0, translateY = 0;
};

// Multipliers in 8.8 fixed point (256 = 1.0) and additions in 0..255 units,
// as stored: c' = c * mult / 256 + add.
struct ColorTransform {
  int16_t redMult = 256, greenMult = 256, blueMult = 256, alphaMult = 256;
  int16_t redAdd = 0, greenAdd = 0, blueAdd = 0, alphaAdd = 0;
};

using Bytes = std::vector<uint8_t>;

// Strings of movies before version 6 are in the author's ANSI code page;
// the reader turns them into UTF-8 as Windows-1252 (the code page of almost
// every such movie). Version 6 and later store UTF-8 already.
std::string LegacyTextToUtf8(const std::string& text);

}  // namespace swf
