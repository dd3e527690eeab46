// Device fonts on Windows: the system's TrueType outlines through GDI
// (GetGlyphOutlineW, unhinted, at 1024 units to the em). _sans is Arial,
// _serif Times New Roman, _typewriter Courier New; other names are asked
// for as they are.
#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/scoped_win.h"
#include "common/text_win.h"

#include "player/character.h"
#include "player/device_fonts.h"

namespace player {

namespace {

std::wstring SystemFace(const std::string& face) {
  const std::string f = LowerAscii(face);
  if (f.empty() || f == "_sans") return L"Arial";
  if (f == "_serif") return L"Times New Roman";
  if (f == "_typewriter") return L"Courier New";
  return win::Widen(face, CP_UTF8);
}

float Fixed(const FIXED& f) { return static_cast<float>(f.value) + f.fract / 65536.0f; }

class GdiFonts : public DeviceFonts {
 public:
  GdiFonts() : dc_(CreateCompatibleDC(nullptr)) {}

  bool Glyph(const std::string& face, bool bold, bool italic, uint32_t codePoint, raster::Path& outline,
             double& advance) override {
    advance = 0;
    if (!Select(face, bold, italic)) return false;
    GLYPHMETRICS gm = {};
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const UINT format = GGO_NATIVE | GGO_UNHINTED;
    const UINT ch = codePoint > 0xFFFF ? 0xFFFD : codePoint;
    const DWORD size = GetGlyphOutlineW(dc_.Get(), ch, format, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) return false;
    advance = gm.gmCellIncX;
    if (size == 0) return false;
    std::vector<BYTE> buffer(size);
    if (GetGlyphOutlineW(dc_.Get(), ch, format, &gm, size, buffer.data(), &identity) == GDI_ERROR) return false;
    outline.Clear();
    // TTPOLYGONHEADER, then TTPOLYCURVE records (lines and quadratic splines
    // with implied on-curve midpoints). y grows up in GDI: flipped here.
    size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
      const auto* header = reinterpret_cast<const TTPOLYGONHEADER*>(buffer.data() + at);
      if (header->cb < sizeof(TTPOLYGONHEADER) || at + header->cb > buffer.size()) break;
      float px = Fixed(header->pfxStart.x), py = -Fixed(header->pfxStart.y);
      outline.MoveTo(px, py);
      size_t curveAt = at + sizeof(TTPOLYGONHEADER);
      const size_t end = at + header->cb;
      while (curveAt + sizeof(WORD) * 2 <= end) {
        const auto* curve = reinterpret_cast<const TTPOLYCURVE*>(buffer.data() + curveAt);
        const size_t bytes = sizeof(WORD) * 2 + sizeof(POINTFX) * curve->cpfx;
        if (curveAt + bytes > end) break;
        if (curve->wType == TT_PRIM_LINE) {
          for (WORD i = 0; i < curve->cpfx; ++i) {
            px = Fixed(curve->apfx[i].x);
            py = -Fixed(curve->apfx[i].y);
            outline.LineTo(px, py);
          }
        } else if (curve->wType == TT_PRIM_QSPLINE) {
          for (WORD i = 0; i + 1 < curve->cpfx; ++i) {
            const float cx = Fixed(curve->apfx[i].x), cy = -Fixed(curve->apfx[i].y);
            float ex = Fixed(curve->apfx[i + 1].x), ey = -Fixed(curve->apfx[i + 1].y);
            if (i + 2 < curve->cpfx) {
              ex = (cx + ex) / 2;
              ey = (cy + ey) / 2;
            }
            outline.QuadTo(cx, cy, ex, ey);
          }
        } else if (curve->wType == TT_PRIM_CSPLINE) {
          for (WORD i = 0; i + 2 < curve->cpfx; i += 3)
            outline.CubicTo(Fixed(curve->apfx[i].x), -Fixed(curve->apfx[i].y), Fixed(curve->apfx[i + 1].x),
                            -Fixed(curve->apfx[i + 1].y), Fixed(curve->apfx[i + 2].x), -Fixed(curve->apfx[i + 2].y));
        }
        curveAt += bytes;
      }
      outline.Close();
      at = end;
    }
    return !outline.Empty();
  }

  void Metrics(const std::string& face, bool bold, bool italic, double& ascent, double& descent) override {
    TEXTMETRICW tm = {};
    if (!Select(face, bold, italic) || !GetTextMetricsW(dc_.Get(), &tm)) {
      ascent = 0.9 * 1024;
      descent = 0.2 * 1024;
      return;
    }
    ascent = tm.tmAscent;
    descent = tm.tmDescent;
  }

 private:
  bool Select(const std::string& face, bool bold, bool italic) {
    if (!dc_) return false;
    auto key = std::make_tuple(face, bold, italic);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      // An em of 1024 pixels: a negative height asks for the em, not the cell.
      win::ScopedGdiObject<HFONT> font(CreateFontW(-1024, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                                                   DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                                                   ANTIALIASED_QUALITY, DEFAULT_PITCH, SystemFace(face).c_str()));
      it = fonts_.emplace(key, std::move(font)).first;
    }
    if (!it->second) return false;
    if (selected_ != it->second.Get()) {
      // The DC's own font back first, so that the new selection keeps it.
      selection_.Restore();
      selection_ = win::ScopedSelection(dc_.Get(), it->second.Get());
      selected_ = it->second.Get();
    }
    return true;
  }

  // Given back in the reverse order: the DC's own font goes back in, the DC
  // goes, then the fonts (a font still selected into a DC cannot be deleted).
  std::map<std::tuple<std::string, bool, bool>, win::ScopedGdiObject<HFONT>> fonts_;
  win::ScopedMemoryDc dc_;
  win::ScopedSelection selection_;
  HFONT selected_ = nullptr;
};

}  // namespace

DeviceFonts* PlatformDeviceFonts() {
  static GdiFonts fonts;
  return &fonts;
}

}  // namespace player
