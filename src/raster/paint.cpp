#include "raster/paint.h"

#include <algorithm>
#include <cmath>

#include "raster/filters.h"

namespace raster {

namespace {

uint8_t ApplyChannel(int32_t c, int32_t mult, int32_t add) {
  // SWF: c * mult / 256 + add, truncated toward zero like the player's integers.
  const int32_t v = c * mult / 256 + add;
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

int16_t Saturate16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

ColorTransform ColorTransform::Alpha(float alpha) {
  ColorTransform t;
  if (!std::isfinite(alpha)) alpha = 1;
  t.aMult = Saturate16(static_cast<int32_t>(std::lround(std::clamp(alpha, -127.0f, 127.0f) * 256.0f)));
  return t;
}

bool ColorTransform::IsIdentity() const {
  return rMult == 256 && gMult == 256 && bMult == 256 && aMult == 256 && rAdd == 0 && gAdd == 0 && bAdd == 0 &&
         aAdd == 0;
}

bool ColorTransform::IsAlphaOnly() const {
  return rMult == 256 && gMult == 256 && bMult == 256 && rAdd == 0 && gAdd == 0 && bAdd == 0 && aAdd == 0 &&
         aMult >= 0 && aMult <= 256;
}

Color ColorTransform::Apply(Color c) const {
  return {ApplyChannel(c.r, rMult, rAdd), ApplyChannel(c.g, gMult, gAdd), ApplyChannel(c.b, bMult, bAdd),
          ApplyChannel(c.a, aMult, aAdd)};
}

uint32_t ColorTransform::ApplyPremultiplied(uint32_t p) const {
  const uint32_t a = p >> 24;
  if (IsAlphaOnly()) {
    // Scaling alpha scales every premultiplied channel alike.
    const uint32_t na = static_cast<uint32_t>(ApplyChannel(static_cast<int32_t>(a), aMult, 0));
    if (a == 0) return 0;
    auto scale = [&](uint32_t v) { return (v * na + a / 2) / a; };
    return (na << 24) | (scale((p >> 16) & 255) << 16) | (scale((p >> 8) & 255) << 8) | scale(p & 255);
  }
  Color c;
  c.a = static_cast<uint8_t>(a);
  if (a == 0) {
    c.r = c.g = c.b = 0;
  } else {
    auto un = [&](uint32_t v) { return static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
    c.r = un((p >> 16) & 255);
    c.g = un((p >> 8) & 255);
    c.b = un(p & 255);
  }
  return Apply(c).Premultiplied();
}

ColorTransform ColorTransform::operator*(const ColorTransform& in) const {
  ColorTransform t;
  auto mul = [](int32_t outer, int32_t inner) { return Saturate16(outer * inner / 256); };
  auto add = [](int32_t outerMult, int32_t innerAdd, int32_t outerAdd) {
    return Saturate16(innerAdd * outerMult / 256 + outerAdd);
  };
  t.rMult = mul(rMult, in.rMult);
  t.gMult = mul(gMult, in.gMult);
  t.bMult = mul(bMult, in.bMult);
  t.aMult = mul(aMult, in.aMult);
  t.rAdd = add(rMult, in.rAdd, rAdd);
  t.gAdd = add(gMult, in.gAdd, gAdd);
  t.bAdd = add(bMult, in.bAdd, bAdd);
  t.aAdd = add(aMult, in.aAdd, aAdd);
  return t;
}

Paint Paint::Solid(Color c) {
  Paint p;
  p.type = PaintType::kSolid;
  p.color = c;
  return p;
}

Paint Paint::Linear(const Gradient& g, const Matrix& m) {
  Paint p;
  p.type = PaintType::kLinearGradient;
  p.gradient = g;
  p.matrix = m;
  return p;
}

Paint Paint::Radial(const Gradient& g, const Matrix& m) {
  Paint p = Linear(g, m);
  p.type = PaintType::kRadialGradient;
  return p;
}

Paint Paint::Focal(const Gradient& g, const Matrix& m) {
  Paint p = Linear(g, m);
  p.type = PaintType::kFocalGradient;
  return p;
}

Paint Paint::Bitmap(const ImageView& image, const Matrix& m, bool repeat, bool smooth) {
  Paint p;
  p.type = PaintType::kBitmap;
  p.bitmap = image;
  p.matrix = m;
  p.repeat = repeat;
  p.smooth = smooth;
  return p;
}

Matrix BitmapMatrixFromSwf(float a, float b, float c, float d, int32_t txTwips, int32_t tyTwips) {
  return {a / 20.0f, b / 20.0f, c / 20.0f, d / 20.0f, txTwips / 20.0f, tyTwips / 20.0f};
}

Filter Filter::Blur(float x, float y, int32_t passes) {
  Filter f;
  f.type = FilterType::kBlur;
  f.blurX = x;
  f.blurY = y;
  f.passes = passes;
  return f;
}

Filter Filter::DropShadow(Color c, float blur, float angle, float distance, float strength) {
  Filter f;
  f.type = FilterType::kDropShadow;
  f.color = c;
  f.blurX = f.blurY = blur;
  f.angle = angle;
  f.distance = distance;
  f.strength = strength;
  return f;
}

Filter Filter::Glow(Color c, float blur, float strength) {
  Filter f;
  f.type = FilterType::kGlow;
  f.color = c;
  f.blurX = f.blurY = blur;
  f.strength = strength;
  return f;
}

Filter Filter::ColorMatrix(const float m[20]) {
  Filter f;
  f.type = FilterType::kColorMatrix;
  std::copy(m, m + 20, f.matrix);
  return f;
}

}  // namespace raster
