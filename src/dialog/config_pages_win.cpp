#include "dialog/config_pages_win.h"

#include <commctrl.h>

namespace {

// The page index a tab stands for.
int PageOfTab(HWND tabs, int tab) {
  TCITEMA item = {};
  item.mask = TCIF_PARAM;
  if (!SendMessageA(tabs, TCM_GETITEMA, tab, reinterpret_cast<LPARAM>(&item))) return -1;
  return static_cast<int>(item.lParam);
}

int TabCount(HWND tabs) { return static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)); }

}  // namespace

void ConfigPages::Create(HWND tabs, HWND form) {
  tabs_ = tabs;
  for (int i = 0; i < config_controls::kPageCount; ++i) {
    const config_controls::PageRow& row = config_controls::kPages[i];
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(row.tab);
    item.lParam = i;
    SendMessageA(tabs_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    pages_[i] = CreateWindowExA(WS_EX_CONTROLPARENT, config_ids::kPageClass, "",
                                WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, tabs_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                                GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(pages_[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
}

HWND ConfigPages::Page(config_controls::Page page) const {
  const int index = static_cast<int>(page) - 1;
  return index >= 0 && index < config_controls::kPageCount ? pages_[index] : nullptr;
}

SIZE ConfigPages::Layout() {
  RECT display;
  GetClientRect(tabs_, &display);
  SendMessageA(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  const SIZE size = {display.right - display.left, display.bottom - display.top};
  for (HWND page : pages_) {
    SetWindowPos(page, nullptr, display.left, display.top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return size;
}

void ConfigPages::Show(int page) {
  for (int i = 0; i < config_controls::kPageCount; ++i) {
    ShowWindow(pages_[i], i == page ? SW_SHOW : SW_HIDE);
  }
  const int count = TabCount(tabs_);
  for (int tab = 0; tab < count; ++tab) {
    if (PageOfTab(tabs_, tab) == page) {
      SendMessageA(tabs_, TCM_SETCURSEL, tab, 0);
      return;
    }
  }
}

void ConfigPages::Switch(int step) {
  const int count = TabCount(tabs_);
  if (count < 2) return;
  const int current = static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0));
  const int next = ((current < 0 ? 0 : current) + step + count) % count;
  Show(PageOfTab(tabs_, next));
}

void ConfigPages::ShowSelected() {
  const int current = static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0));
  const int page = current >= 0 ? PageOfTab(tabs_, current) : -1;
  if (page >= 0) Show(page);
}

void ConfigPages::RemoveTabs(const config::PageTabs& tabs) {
  for (int i = config_controls::kPageCount - 1; i >= 0; --i) {
    if (!tabs.visible[i]) SendMessageA(tabs_, TCM_DELETEITEM, i, 0);
  }
}
