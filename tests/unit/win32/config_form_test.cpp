// The settings dialog's form in this process: what its windows are made of,
// and that nothing of it outlives the form object, whichever goes first.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "common/dpi_win.h"
#include "dialog/config_controls_win.h"
#include "dialog/config_form_win.h"
#include "dialog/config_ids.h"
#include "ui/application_win.h"

namespace {

namespace ids = config_ids;

std::unique_ptr<ui::Form> NewDialog() {
  ui::Application::Instance().Initialize();
  return CreateConfigForm();
}

namespace table = config_controls;

// Controls of a page are children of that page, the pages of the tab control.
HWND ParentOf(HWND form, const table::ControlRow& row) {
  if (row.page == table::Page::kForm) return form;
  const int page = table::kPages[static_cast<int>(row.page) - 1].id;
  return GetDlgItem(GetDlgItem(form, ids::kPageControl), page);
}

// Each row becomes its window on its page: class, caption, style, and place
// at the form's density.
TEST(ConfigForm, EveryRowOfTheTableIsAControlAtItsPlace) {
  std::unique_ptr<ui::Form> form = NewDialog();
  ASSERT_NE(form, nullptr);
  const int dpi = WindowDpi(form->Handle());
  for (const table::ControlRow& row : table::kControls) {
    HWND parent = ParentOf(form->Handle(), row);
    ASSERT_NE(parent, nullptr) << row.id;
    HWND control = GetDlgItem(parent, row.id);
    ASSERT_NE(control, nullptr) << row.id;
    char windowClass[64] = {};
    GetClassNameA(control, windowClass, sizeof(windowClass));
    if (row.windowClass != table::kRichEdit) {
      EXPECT_EQ(lstrcmpiA(windowClass, row.windowClass), 0) << row.id << " " << windowClass;
    }
    if (row.caption[0]) {
      char caption[128] = {};
      GetWindowTextA(control, caption, sizeof(caption));
      EXPECT_STREQ(caption, row.caption) << row.id;
    }
    // A drop-down list passes its scroll bar on to the list it opens.
    const DWORD asked = row.style & ~(WS_VSCROLL | WS_HSCROLL);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
    EXPECT_EQ(style & asked, asked) << row.id;

    if (row.sizing == table::Sizing::kRightText || row.sizing == table::Sizing::kFillPage) continue;
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    const table::Place place = table::PlaceOnPage(row);
    EXPECT_EQ(r.left, ScaleDesignPixels(place.x, dpi)) << row.id;
    EXPECT_EQ(r.top, ScaleDesignPixels(place.y, dpi)) << row.id;
    if (row.sizing == table::Sizing::kFixed) {
      EXPECT_EQ(r.right - r.left, ScaleDesignPixels(place.w, dpi)) << row.id;
      EXPECT_EQ(r.bottom - r.top, ScaleDesignPixels(place.h, dpi)) << row.id;
    }
  }
}

// Mistakes a new row could bring: an id twice, a control outside the group
// box it names, two controls showing one value, a caption without room.
TEST(ConfigForm, TableIsConsistent) {
  std::set<int> ids;
  for (const table::ControlRow& row : table::kControls) {
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    if (row.group) {
      const table::ControlRow* group = table::RowOf(row.group);
      ASSERT_NE(group, nullptr) << row.id;
      EXPECT_EQ(group->page, row.page) << row.id;
      EXPECT_GE(row.place.x, 0) << row.id;
      EXPECT_LT(row.place.x + row.place.w, group->place.w) << row.id;
      EXPECT_LT(row.place.y + row.place.h, group->place.h) << row.id;
    }
  }
  for (const table::ControlRow& a : table::kControls) {
    for (const table::ControlRow& b : table::kControls) {
      if (&a == &b) continue;
      const bool same = (a.value.checked && a.value.checked == b.value.checked) ||
                        (a.value.selection && a.value.selection == b.value.selection) ||
                        (a.value.text && a.value.text == b.value.text);
      EXPECT_FALSE(same) << a.id << " and " << b.id;
    }
  }
  for (const table::TightCaption& tight : table::kTightCaptions) {
    EXPECT_GT(table::CaptionRoom(tight), 0) << tight.caption;
  }
}

HFONT FontOf(HWND form, int id) {
  return reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(form, id), WM_GETFONT, 0, 0));
}

// A form object may die before its window (a failed start, an early
// return): the fonts its controls drew with go with it.
TEST(ConfigForm, FontsGoWithTheFormWhicheverIsDestroyedFirst) {
  for (const bool windowFirst : {false, true}) {
    std::unique_ptr<ui::Form> form = NewDialog();
    ASSERT_NE(form, nullptr);
    HWND hwnd = form->Handle();
    const HFONT font = FontOf(hwnd, ids::kOkButton);
    ASSERT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    if (windowFirst) {
      DestroyWindow(hwnd);
      EXPECT_EQ(form->Handle(), nullptr);
    }
    form.reset();
    EXPECT_FALSE(IsWindow(hwnd)) << windowFirst;
    EXPECT_EQ(GetObjectType(font), 0u) << windowFirst;
  }
}

}  // namespace
