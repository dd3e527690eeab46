// Rectangles as Windows gives them (left, top, right, bottom), without
// normalisation: a width or height may be negative.
#pragma once

#include <cstdint>

struct IntRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Differences are taken modulo 2^32 like the 32-bit arithmetic of Windows, so
// that extreme coordinates never overflow.
inline int32_t RectWidth(const IntRect& r) {
  return static_cast<int32_t>(static_cast<uint32_t>(r.right) - static_cast<uint32_t>(r.left));
}
inline int32_t RectHeight(const IntRect& r) {
  return static_cast<int32_t>(static_cast<uint32_t>(r.bottom) - static_cast<uint32_t>(r.top));
}
