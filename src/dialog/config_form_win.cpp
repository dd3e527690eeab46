#include "dialog/config_form_win.h"

std::unique_ptr<ui::Form> CreateConfigForm() {
  auto form = std::make_unique<ui::Form>();
  ui::FormParams params;
  params.className = "TDistributeConfigForm";
  params.caption = "Flash Saver Setting";
  params.style = WS_CAPTION | WS_SYSMENU;
  params.width = 509;
  params.height = 379;
  params.background = GetSysColorBrush(COLOR_BTNFACE);
  form->Create(params);
  return form;
}
