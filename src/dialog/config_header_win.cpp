// The dialog's header: the frame, the banner's picture and the transparent
// labels drawn over both.
#include "dialog/distribute_config_form_win.h"

#include <algorithm>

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
  HPEN pen = CreatePen(PS_SOLID, std::max(1, Scale(1)), kShapeColor);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, shape.left, shape.top, shape.right, shape.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);

  // The banner's picture, where a label lies above it.
  if (child != banner_ && bannerBitmap_ && IsWindowVisible(banner_)) {
    RECT bannerRect;
    GetWindowRect(banner_, &bannerRect);
    MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&bannerRect), 2);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bannerBitmap_);
    BitBlt(dc, bannerRect.left, bannerRect.top, bannerRect.right - bannerRect.left,
           bannerRect.bottom - bannerRect.top, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
}

void TDistributeConfigForm::PaintLabel(HWND label, HDC dc) {
  PaintBelow(label, dc);
  auto it = labels_.find(label);
  if (it == labels_.end()) return;
  const LabelInfo& info = it->second;
  const std::string text = WindowTextOf(label);
  RECT client;
  GetClientRect(label, &client);
  HGDIOBJ old = SelectObject(dc, fonts_[info.font]);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, info.color == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : info.color);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client,
            DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT);
  SelectObject(dc, old);
}

void TDistributeConfigForm::RenderBanner() {
  if (bannerBitmap_) DeleteObject(bannerBitmap_);
  bannerBitmap_ = nullptr;
  if (bannerPicture_.Empty() || !banner_) return;
  RECT client;
  GetClientRect(banner_, &client);
  HDC screen = GetDC(banner_);
  bannerBitmap_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bannerBitmap_);
  // Transparent parts of icons and GIF pictures show the header beneath.
  PaintBelow(banner_, memory);
  bannerPicture_.Draw(memory, client);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(banner_, screen);
}

void TDistributeConfigForm::PaintBanner(HDC dc) {
  if (!bannerBitmap_) {
    PaintBelow(banner_, dc);
    return;
  }
  RECT client;
  GetClientRect(banner_, &client);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bannerBitmap_);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}
