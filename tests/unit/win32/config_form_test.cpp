// The settings dialog's form in this process: what its windows are made of,
// and that nothing of it outlives the form object, whichever goes first.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "dialog/config_form_win.h"
#include "dialog/config_ids.h"
#include "ui/application_win.h"

namespace {

namespace ids = config_ids;

std::unique_ptr<ui::Form> NewDialog() {
  ui::Application::Instance().Initialize();
  return CreateConfigForm();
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
