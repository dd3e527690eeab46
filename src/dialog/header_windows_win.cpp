#include "dialog/header_windows_win.h"

#include "common/scoped_win.h"
#include "dialog/config_ids.h"

namespace {

namespace ids = config_ids;

// What labels and the picture box share: they paint themselves, show a hand
// where they lead somewhere, and report a click that is pressed and
// released inside them.
template <typename Hand, typename Paint, typename Click>
LRESULT ClickableMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Hand hand, Paint paint,
                         Click click) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      if (hand() && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      RECT client;
      GetClientRect(hwnd, &client);
      const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (PtInRect(&client, at)) click();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<LabelInfo*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == WM_SETTEXT) {
    const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
    InvalidateRect(hwnd, nullptr, FALSE);
    return result;
  }
  return ClickableMessage(
      hwnd, msg, wParam, lParam, [&] { return info && info->hand; },
      [&](HDC dc) {
        if (info && info->form) info->form->PaintLabel(hwnd, dc);
      },
      [&] {
        if (info && info->form) info->form->LabelClicked(hwnd);
      });
}

LRESULT CALLBACK ImageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<HeaderWindowOwner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return ClickableMessage(
      hwnd, msg, wParam, lParam, [&] { return form && form->BannerHand(); },
      [&](HDC dc) {
        if (form) form->PaintBanner(dc);
      },
      [&] {
        if (form) form->BannerClicked();
      });
}

// A page passes what its controls report on to the form, which handles
// everything in one place.
LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND form = reinterpret_cast<HWND>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      if (form) return SendMessageA(form, msg, wParam, lParam);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterChildClass(const char* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSEXA wc = {sizeof(wc)};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  win::RegisterWindowClassOnce(wc);
}

}  // namespace

void RegisterHeaderWindowClasses() {
  RegisterChildClass(ids::kLabelClass, LabelProc, nullptr);
  RegisterChildClass(ids::kImageClass, ImageProc, nullptr);
  RegisterChildClass(ids::kPageClass, PageProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}
