#include "show/show_form_win.h"

namespace {

// Black and full screen until a key or a button press.
class ShowForm : public ui::Form {
 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
      Close();
      return 0;
    }
    return Form::HandleMessage(msg, wParam, lParam);
  }
};

}  // namespace

std::unique_ptr<ui::Form> CreateShowForm() {
  auto form = std::make_unique<ShowForm>();
  ui::FormParams params;
  params.className = "TFlashFullscreenForm";
  params.caption = "FlashFullscreenForm";
  params.style = WS_POPUP;
  params.exStyle = WS_EX_TOPMOST;
  params.left = 0;
  params.top = 0;
  params.width = GetSystemMetrics(SM_CXSCREEN);
  params.height = GetSystemMetrics(SM_CYSCREEN);
  form->Create(params);
  return form;
}
