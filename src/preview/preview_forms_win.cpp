#include "preview/preview_forms_win.h"

#include "common/windows_win.h"
#include "startup/run_state.h"

bool HasStaticPreview() { return false; }

std::unique_ptr<ui::Form> CreatePreviewForm(bool) {
  auto form = std::make_unique<ui::Form>();
  ui::FormParams params;
  params.className = "TOtherPreviewForm";
  params.caption = "OtherPreviewForm";
  HWND parent = HandleFromInt(SaverRunState.ParentWindow);
  if (parent) {
    RECT r = {};
    GetClientRect(parent, &r);
    params.style = WS_CHILD;
    params.parent = parent;
    params.left = 0;
    params.top = 0;
    params.width = RectWidth(r);
    params.height = RectHeight(r);
  } else {
    params.exStyle = WS_EX_TOOLWINDOW;
    params.left = 360;
    params.top = 233;
    params.width = 517;
    params.height = 392;
  }
  form->Create(params);
  return form;
}
