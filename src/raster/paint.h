// What fills a path: a solid colour, a gradient or a bitmap; and the colour
// transform SWF applies to any of them.
#pragma once

#include <cstdint>

#include "raster/geometry.h"
#include "raster/surface.h"

namespace raster {

// Straight (not premultiplied) RGBA, as SWF's RGB/RGBA records hold it.
struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  static Color Rgb(uint32_t rgb) {  // 0xRRGGBB, opaque
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255};
  }
  uint32_t Premultiplied() const { return PremultiplyRgba(r, g, b, a); }
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

// SWF's CXFORMWITHALPHA: each channel c of straight RGBA becomes
// clamp(c * mult / 256 + add, 0, 255). mult 256 is 1.0; add is in 0..255 units.
struct ColorTransform {
  int16_t rMult = 256, gMult = 256, bMult = 256, aMult = 256;
  int16_t rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;

  static ColorTransform Alpha(float alpha);  // alpha multiplier only, 0..1
  bool IsIdentity() const;
  // Only multiplies alpha (no add, colour terms 1.0): premultiplied pixels
  // then need one scale, not a round trip through straight colour.
  bool IsAlphaOnly() const;
  Color Apply(Color c) const;
  uint32_t ApplyPremultiplied(uint32_t premultiplied) const;
  // The transform that applies inner first, then this.
  ColorTransform operator*(const ColorTransform& inner) const;
};

enum class PaintType : uint8_t { kSolid, kLinearGradient, kRadialGradient, kFocalGradient, kBitmap };
enum class Spread : uint8_t { kPad, kReflect, kRepeat };
enum class Interpolation : uint8_t { kRgb, kLinearRgb };

struct GradientStop {
  uint8_t ratio = 0;  // 0..255 along the gradient
  Color color;
};

constexpr int kMaxGradientStops = 15;

// Stops beyond kMaxGradientStops are ignored; stops out of order are sorted
// by ratio; no stops draws nothing.
struct Gradient {
  Spread spread = Spread::kPad;
  Interpolation interpolation = Interpolation::kRgb;
  float focal = 0;  // focal gradients: -1..1 along the x axis of the square
  uint8_t count = 0;
  GradientStop stops[kMaxGradientStops];

  void Add(uint8_t ratio, Color color) {
    if (count < kMaxGradientStops) stops[count++] = {ratio, color};
  }
};

// The side of SWF's gradient square: -16384..16384 twips, in pixels.
constexpr float kGradientHalfSide = 819.2f;

struct Paint {
  PaintType type = PaintType::kSolid;
  Color color;  // kSolid
  Gradient gradient;
  // Gradients: maps the gradient square (-819.2..819.2 px on both axes,
  // linear gradients run along x) into the path's space; use
  // Matrix::FromSwf on the fill's MATRIX. Bitmaps: maps bitmap pixels into
  // the path's space (a SWF bitmap matrix in pixels is its MATRIX / 20, see
  // BitmapMatrixFromSwf).
  Matrix matrix;
  ImageView bitmap;     // premultiplied BGRA, owned by the caller while drawing
  bool repeat = true;   // bitmap tiles; otherwise its edge pixels extend
  bool smooth = true;   // bilinear; otherwise nearest

  static Paint Solid(Color c);
  static Paint Linear(const Gradient& g, const Matrix& m);
  static Paint Radial(const Gradient& g, const Matrix& m);
  static Paint Focal(const Gradient& g, const Matrix& m);  // g.focal set
  static Paint Bitmap(const ImageView& image, const Matrix& m, bool repeat, bool smooth);
};

// A SWF bitmap fill MATRIX (twips per bitmap pixel in a..d) as the pixel
// matrix a bitmap Paint takes.
Matrix BitmapMatrixFromSwf(float a, float b, float c, float d, int32_t txTwips, int32_t tyTwips);

}  // namespace raster
