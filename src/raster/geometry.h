// Points, rectangles and the 2x3 affine matrix of the drawing engine. All
// coordinates are float pixels of the target surface unless a name says twips.
#pragma once

#include <cstddef>
#include <cstdint>

namespace raster {

constexpr float kTwipsPerPixel = 20.0f;

struct Point {
  float x = 0, y = 0;
};

// A float rectangle; empty when x0 >= x1 or y0 >= y1.
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool Empty() const { return !(x0 < x1 && y0 < y1); }
  Rect Inflated(float by) const;
};

// Whole pixels, half-open: x0 <= x < x1, y0 <= y < y1.
struct IRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int32_t Width() const { return Empty() ? 0 : x1 - x0; }
  int32_t Height() const { return Empty() ? 0 : y1 - y0; }
  IRect Intersect(const IRect& other) const;
  IRect Union(const IRect& other) const;  // the smallest rect holding both
  bool Contains(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  bool operator==(const IRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
  bool operator!=(const IRect& o) const { return !(*this == o); }
};

// The pixels a float rectangle touches (outward rounding), clamped to the
// range the engine draws in; empty for an empty or non-finite rect.
IRect RoundOut(const Rect& r);

// x' = a*x + c*y + tx, y' = b*x + d*y + ty: the order of SWF's MATRIX record.
struct Matrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix Identity() { return Matrix(); }
  static Matrix Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Matrix Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix Rotate(float radians);
  // A SWF MATRIX whose scale/rotate terms are plain factors and whose
  // translation is in twips, as a matrix in pixels (translation / 20). Shape,
  // placement and gradient matrices are of this kind.
  static Matrix FromSwf(float a, float b, float c, float d, int32_t txTwips, int32_t tyTwips);

  Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point ApplyVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // this after inner: (this * inner).Apply(p) == this->Apply(inner.Apply(p)).
  Matrix operator*(const Matrix& inner) const;
  float Determinant() const { return a * d - b * c; }
  // False (and identity in *out) for a singular or non-finite matrix.
  bool Invert(Matrix* out) const;
  bool IsFinite() const;
};

// The bounds of n points (an empty rect at the origin for none).
Rect BoundsOf(const Point* points, size_t n);

// The bounds of r's four transformed corners.
Rect TransformRect(const Matrix& m, const Rect& r);

}  // namespace raster
