// The dialog's header: the frame, the banner's picture and the transparent
// labels drawn over both.
#include "dialog/distribute_config_form_win.h"

#include <algorithm>

#include "common/scoped_win.h"
#include "common/windows_win.h"

namespace {

constexpr COLORREF kShapeColor = RGB(64, 128, 128);

}  // namespace

void TDistributeConfigForm::PaintBelow(HWND child, HDC dc) {
  RECT client;
  GetClientRect(child, &client);
  POINT origin = {0, 0};
  MapWindowPoints(child, Handle(), &origin, 1);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));

  // Shape1, the frame of the header.
  RECT shape = {Scale(18) - origin.x, Scale(14) - origin.y, Scale(18 + 468) - origin.x,
                Scale(14 + 60) - origin.y};
  {
    const win::ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, std::max(1, Scale(1)), kShapeColor));
    const win::ScopedSelection selectedPen(dc, pen.Get());
    const win::ScopedSelection selectedBrush(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, shape.left, shape.top, shape.right, shape.bottom);
  }

  // The banner's picture, where a label lies above it.
  if (child != banner_ && bannerBitmap_ && IsWindowVisible(banner_)) {
    RECT bannerRect;
    GetWindowRect(banner_, &bannerRect);
    MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&bannerRect), 2);
    CopyBannerBitmap(dc, bannerRect);
  }
}

void TDistributeConfigForm::CopyBannerBitmap(HDC dc, const RECT& to) const {
  const win::ScopedMemoryDc memory(CreateCompatibleDC(dc));
  const win::ScopedSelection selected(memory.Get(), bannerBitmap_.Get());
  BitBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory.Get(), 0, 0, SRCCOPY);
}

void TDistributeConfigForm::PaintLabel(HWND label, HDC dc) {
  PaintBelow(label, dc);
  auto it = labels_.find(label);
  if (it == labels_.end()) return;
  const LabelInfo& info = it->second;
  const std::string text = WindowTextOf(label);
  RECT client;
  GetClientRect(label, &client);
  const win::ScopedSelection font(dc, fonts_[info.font]);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, info.color == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : info.color);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client,
            DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT);
}

void TDistributeConfigForm::RenderBanner() {
  bannerBitmap_.Reset();
  if (bannerPicture_.Empty() || !banner_) return;
  RECT client;
  GetClientRect(banner_, &client);
  const win::ScopedWindowDc screen(banner_);
  bannerBitmap_.Reset(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
  const win::ScopedMemoryDc memory(CreateCompatibleDC(screen.Get()));
  const win::ScopedSelection selected(memory.Get(), bannerBitmap_.Get());
  // Transparent parts of icons and GIF pictures show the header beneath.
  PaintBelow(banner_, memory.Get());
  bannerPicture_.Draw(memory.Get(), client);
}

void TDistributeConfigForm::PaintBanner(HDC dc) {
  if (!bannerBitmap_) {
    PaintBelow(banner_, dc);
    return;
  }
  RECT client;
  GetClientRect(banner_, &client);
  CopyBannerBitmap(dc, client);
}
