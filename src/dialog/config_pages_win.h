// The settings dialog's tab control and its pages. A tab remembers the index
// of its page, so that the tabs FormShow removes leave the others' pages
// right.
#pragma once

#include <windows.h>

#include "dialog/config_controls_win.h"
#include "dialog/config_model.h"

class ConfigPages {
 public:
  // Inserts the tabs into the tab control and makes their pages; a page
  // hands what its controls report to form.
  void Create(HWND tabs, HWND form);
  HWND Tabs() const { return tabs_; }
  HWND Page(config_controls::Page page) const;

  // Each page fills the tab control's display area; gives that area's size.
  SIZE Layout();
  void Show(int page);
  // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab, round.
  void Switch(int step);
  // The page of the tab the user chose.
  void ShowSelected();
  void RemoveTabs(const config::PageTabs& tabs);

 private:
  HWND tabs_ = nullptr;
  HWND pages_[config_controls::kPageCount] = {};
};
