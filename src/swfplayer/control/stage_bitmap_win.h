// The picture of the stage in memory: a top-down 32-bit DIB section whose
// pixels the player draws into directly (premultiplied BGRA), blitted to the
// stage window and stretched onto cover forms.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/scoped_win.h"

namespace swfctl {

class StageBitmap {
 public:
  StageBitmap() = default;
  ~StageBitmap();
  StageBitmap(const StageBitmap&) = delete;
  StageBitmap& operator=(const StageBitmap&) = delete;

  // Makes the bitmap this size (a new one only when the size changed); false
  // when it cannot be made, as for an empty or absurd size.
  bool Ensure(int width, int height);
  bool Empty() const { return bits_ == nullptr; }
  HDC Dc() const { return dc_.Get(); }
  uint8_t* Bits() const { return static_cast<uint8_t*>(bits_); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 4; }
  // Copies the picture onto target of dc, stretched when the sizes differ.
  void CopyTo(HDC dc, const RECT& target) const;

 private:
  void Free();

  // Given back in the reverse order: the bitmap leaves the DC, the DC goes,
  // then the bitmap.
  win::ScopedGdiObject<HBITMAP> bitmap_;
  win::ScopedMemoryDc dc_;
  win::ScopedSelection selection_;
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace swfctl
