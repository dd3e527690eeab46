#include "startup/saver_forms_win.h"

#include "dialog/config_form_win.h"
#include "preview/preview_forms_win.h"
#include "show/show_form_win.h"
#include "startup/command_line.h"

std::unique_ptr<ui::Form> CreateMainForm(int runMode) {
  switch (runMode) {
    case rmDefault:
    case rmConfigure:
      return CreateConfigForm();
    case rmShow:
      return CreateShowForm();
    case rmPreview:
      return CreatePreviewForm(HasStaticPreview());
    default:
      return nullptr;
  }
}
