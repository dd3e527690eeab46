#include "swfplayer/control/stage_painter_win.h"

#include <cwchar>

#include "common/scoped_win.h"

namespace swfctl {

RECT FrameMarkerRect() { return RECT{0, 0, 140, 24}; }

void PaintStage(HDC dc, const RECT& bounds, uint32_t stageRgb, int32_t frame) {
  const BYTE red = static_cast<BYTE>(stageRgb >> 16);
  const BYTE green = static_cast<BYTE>(stageRgb >> 8);
  const BYTE blue = static_cast<BYTE>(stageRgb);
  const COLORREF stage = RGB(red, green, blue);
  const COLORREF oldBack = SetBkColor(dc, stage);
  // ExtTextOut with ETO_OPAQUE fills a rectangle without creating a brush.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &bounds, nullptr, 0, nullptr);
  if (frame >= 0) {
    const bool light = red * 299 + green * 587 + blue * 114 > 128 * 1000;
    wchar_t text[32];
    const int length = std::swprintf(text, 32, L"frame %d", static_cast<int>(frame));
    const COLORREF oldText = SetTextColor(dc, light ? RGB(0, 0, 0) : RGB(255, 255, 255));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const win::ScopedSelection font(dc, GetStockObject(DEFAULT_GUI_FONT));
    TextOutW(dc, bounds.left + 6, bounds.top + 4, text, length > 0 ? length : 0);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
  }
  SetBkColor(dc, oldBack);
}

}  // namespace swfctl
