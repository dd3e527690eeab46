#include "swfplayer/control/stage_bitmap_win.h"

namespace swfctl {
namespace {
// Larger than any display wall; keeps a damaged size from asking for gigabytes.
constexpr int kLargestSide = 16384;
}  // namespace

StageBitmap::~StageBitmap() { Free(); }

void StageBitmap::Free() {
  selection_.Restore();
  dc_.Reset();
  bitmap_.Reset();
  bits_ = nullptr;
  width_ = height_ = 0;
}

bool StageBitmap::Ensure(int width, int height) {
  if (bits_ && width == width_ && height == height_) return true;
  Free();
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the rasterizer writes rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  dc_.Reset(CreateCompatibleDC(nullptr));
  if (!dc_) return false;
  bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
  if (!bitmap_ || !bits_) {
    Free();
    return false;
  }
  selection_ = win::ScopedSelection(dc_.Get(), bitmap_.Get());
  width_ = width;
  height_ = height;
  return true;
}

void StageBitmap::CopyTo(HDC dc, const RECT& target) const {
  if (!bits_ || !dc) return;
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  if (width == width_ && height == height_) {
    BitBlt(dc, target.left, target.top, width, height, dc_.Get(), 0, 0, SRCCOPY);
    return;
  }
  // HALFTONE averages what a shrink drops; a stretch looks the same either way.
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, target.left, target.top, width, height, dc_.Get(), 0, 0, width_, height_, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

}  // namespace swfctl
