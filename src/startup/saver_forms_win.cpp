#include "startup/saver_forms_win.h"

#include "common/windows_win.h"
#include "dialog/config_form_win.h"
#include "preview/preview_forms_win.h"
#include "show/show_form_win.h"

std::unique_ptr<ui::Form> CreateMainForm(const TSaverRunState& state) {
  switch (state.RunMode) {
    case rmDefault:
    case rmConfigure:
      return CreateConfigForm();
    case rmShow:
      return CreateShowForm();
    case rmPreview:
      return CreatePreviewForm(HandleFromInt(state.ParentWindow), HasStaticPreview());
    default:
      return nullptr;
  }
}
