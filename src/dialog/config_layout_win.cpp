// The dialog's layout: every control at its design place scaled to the
// form's density, labels and check boxes sized to their captions, and the
// tab pages shown one at a time.
#include "dialog/distribute_config_form_win.h"

#include <commctrl.h>

#include <algorithm>

#include "common/scoped_win.h"
#include "common/windows_win.h"
#include "dialog/color_combo_win.h"
#include "dialog/config_ids.h"

namespace ids = config_ids;

void TDistributeConfigForm::Layout() {
  const win::ScopedWindowDc dc(Handle());
  for (Placed& p : placed_) {
    if (!p.hwnd) continue;
    HFONT font = fonts_[p.font];
    SendMessageA(p.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int width = Scale(p.w);
    int height = Scale(p.h);
    if (p.sizing == Placed::kLabel || p.sizing == Placed::kCheck) {
      const win::ScopedSelection selected(dc.Get(), font);
      TEXTMETRICA metrics = {};
      GetTextMetricsA(dc.Get(), &metrics);
      const std::string text = WindowTextOf(p.hwnd);
      RECT extent = {0, 0, 0, 0};
      if (!text.empty()) {
        // Header labels show their text as written; captions of the design
        // use "&" as the underline marker.
        const UINT prefix =
            labels_.count(p.hwnd) ? DT_NOPREFIX : static_cast<UINT>(0);
        DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent,
                  DT_CALCRECT | DT_SINGLELINE | prefix);
      }
      width = extent.right;
      height = metrics.tmHeight;
      if (p.sizing == Placed::kCheck) {
        width += Scale(13) + Scale(6);
        height = std::max(Scale(17), height + Scale(4));
      }
    } else if (p.sizing == Placed::kCombo) {
      height = Scale(200);
    }
    int x = Scale(p.x);
    if (p.rightAligned) x = Scale(config::kHeaderRightEdge) - width;
    SetWindowPos(p.hwnd, nullptr, x, Scale(p.y), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The pages fill the tab control's display area; the read-me fills its page.
  RECT display;
  GetClientRect(pageControl_, &display);
  SendMessageA(pageControl_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (HWND page : pages_) {
    SetWindowPos(page, nullptr, display.left, display.top, display.right - display.left,
                 display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (memo_) {
    SetWindowPos(memo_, nullptr, 0, 0, display.right - display.left, display.bottom - display.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The owner-drawn colour box matches the other drop-down lists, with room
  // for its swatch and a pixel above and below it, whatever the font.
  HWND size = Item(ids::kSizeCombo);
  HWND color = Item(ids::kColorCombo);
  if (size && color) {
    const LRESULT least = ColorComboItemHeight(dpi_);
    const LRESULT field = SendMessageA(size, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const LRESULT item = SendMessageA(size, CB_GETITEMHEIGHT, 0, 0);
    SendMessageA(color, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field > least ? field : least);
    SendMessageA(color, CB_SETITEMHEIGHT, 0, item > least ? item : least);
  }
  if (tooltip_) SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(460));
  RenderBanner();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TDistributeConfigForm::SizeAndCenter() {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE));
  const RECT frame =
      WindowRectForClient(Scale(kClientWidth), Scale(kClientHeight), style, exStyle, dpi_);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred on the primary screen, where the system's own dialogs open.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  SetWindowPos(Handle(), nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width,
               height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame may have put the window on a monitor of another density.
  const int dpi = WindowDpi(Handle());
  if (dpi != dpi_) {
    dpi_ = dpi;
    fonts_.Create(dpi_, titleFace_);
    Layout();
    const RECT scaled =
        WindowRectForClient(Scale(kClientWidth), Scale(kClientHeight), style, exStyle, dpi_);
    SetWindowPos(Handle(), nullptr, (screenWidth - (scaled.right - scaled.left)) / 2,
                 (screenHeight - (scaled.bottom - scaled.top)) / 2, scaled.right - scaled.left,
                 scaled.bottom - scaled.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TDistributeConfigForm::ShowPage(int page) {
  activePage_ = page;
  for (int i = 0; i < 3; ++i) ShowWindow(pages_[i], i == page ? SW_SHOW : SW_HIDE);
  const int count = static_cast<int>(SendMessageA(pageControl_, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    SendMessageA(pageControl_, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
    if (item.lParam == page) {
      SendMessageA(pageControl_, TCM_SETCURSEL, i, 0);
      return;
    }
  }
}

void TDistributeConfigForm::SwitchPage(int step) {
  const int count = static_cast<int>(SendMessageA(pageControl_, TCM_GETITEMCOUNT, 0, 0));
  if (count < 2) return;
  const int current = static_cast<int>(SendMessageA(pageControl_, TCM_GETCURSEL, 0, 0));
  const int next = ((current < 0 ? 0 : current) + step + count) % count;
  TCITEMA item = {};
  item.mask = TCIF_PARAM;
  SendMessageA(pageControl_, TCM_GETITEMA, next, reinterpret_cast<LPARAM>(&item));
  ShowPage(static_cast<int>(item.lParam));
}

void TDistributeConfigForm::ShowSelectedTab() {
  const int current = static_cast<int>(SendMessageA(pageControl_, TCM_GETCURSEL, 0, 0));
  TCITEMA item = {};
  item.mask = TCIF_PARAM;
  if (current >= 0 && SendMessageA(pageControl_, TCM_GETITEMA, current, reinterpret_cast<LPARAM>(&item))) {
    ShowPage(static_cast<int>(item.lParam));
  }
}
