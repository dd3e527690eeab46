/*
 * Paints a header onto a form: the button-face colour, an outlined frame, a picture pre-rendered
 * into a bitmap the size of the banner, and right-aligned labels over whatever lies beneath them.
 * Attach comes first. Render caches the picture at the given density, and PaintBanner and
 * PaintLabel copy from that cache. When no bitmap exists, they fall back to PaintBelow. Frame
 * coordinates are design pixels, scaled by dpi_ and shifted by each child's offset within the
 * form.
 */
#include "dialog/config_header_win.h"

#include <algorithm>

#include "common/windows_win.h"

namespace {

// Shape1, the frame of the header, in design pixels.
constexpr COLORREF kShapeColor = RGB(64, 128, 128);
// Right and bottom are the left and top edges plus the width and height, so the frame spans
// 18..486 by 14..74.
constexpr RECT kShapePlace = {18, 14, 18 + 468, 14 + 60};

}  // namespace

void ConfigHeader::Attach(HWND form, HWND banner) {
  form_ = form;
  banner_ = banner;
}

void ConfigHeader::Render(int dpi) {
  dpi_ = dpi;
  // An empty picture or a missing banner leaves no bitmap behind, so PaintBanner falls back to
  // PaintBelow.
  bitmap_.Reset();
  if (picture_.Empty() || !banner_) return;
  RECT client;
  GetClientRect(banner_, &client);
  const win::ScopedWindowDc screen(banner_);
  bitmap_.Reset(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
  const win::ScopedMemoryDc memory(CreateCompatibleDC(screen.Get()));
  const win::ScopedSelection selected(memory.Get(), bitmap_.Get());
  // Transparent parts of icons and GIF pictures show the header beneath.
  PaintBelow(banner_, memory.Get());
  picture_.Draw(memory.Get(), client);
}

void ConfigHeader::PaintBelow(HWND child, HDC dc) const {
  RECT client;
  GetClientRect(child, &client);
  POINT origin = {0, 0};
  // Maps the child's client origin into form coordinates, so that the frame, placed in form design
  // pixels, lines up across every child.
  MapWindowPoints(child, form_, &origin, 1);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  {
    // std::max keeps the pen at least one pixel wide when scaling yields zero.
    const win::ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, std::max(1, Scale(1)), kShapeColor));
    const win::ScopedSelection selectedPen(dc, pen.Get());
    const win::ScopedSelection selectedBrush(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, Scale(kShapePlace.left) - origin.x, Scale(kShapePlace.top) - origin.y,
              Scale(kShapePlace.right) - origin.x, Scale(kShapePlace.bottom) - origin.y);
  }
  // The banner is excluded because Render calls PaintBelow while bitmap_ is selected into the very
  // DC being painted.
  if (child != banner_ && bitmap_ && IsWindowVisible(banner_)) {
    RECT bannerRect;
    GetWindowRect(banner_, &bannerRect);
    // A RECT is laid out as two POINTs, so this maps the banner's screen corners into the child's
    // client coordinates.
    MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&bannerRect), 2);
    CopyBitmap(dc, bannerRect);
  }
}

void ConfigHeader::PaintBanner(HDC dc) const {
  if (!bitmap_) {
    PaintBelow(banner_, dc);
    return;
  }
  RECT client;
  GetClientRect(banner_, &client);
  CopyBitmap(dc, client);
}

void ConfigHeader::PaintLabel(HWND label, HDC dc, HFONT font, COLORREF color) const {
  PaintBelow(label, dc);
  const std::string text = WindowTextOf(label);
  RECT client;
  GetClientRect(label, &client);
  const win::ScopedSelection selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  // CLR_INVALID selects the system window-text colour.
  SetTextColor(dc, color == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : color);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client,
            DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT);
}

void ConfigHeader::CopyBitmap(HDC dc, const RECT& to) const {
  const win::ScopedMemoryDc memory(CreateCompatibleDC(dc));
  const win::ScopedSelection selected(memory.Get(), bitmap_.Get());
  BitBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory.Get(), 0, 0, SRCCOPY);
}
