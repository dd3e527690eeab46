#include "ui/application_win.h"

#include <algorithm>

#include <commctrl.h>
#include <ole2.h>

#include "ui/form_win.h"

namespace ui {

Application& Application::Instance() {
  static Application app;
  return app;
}

HRESULT Application::Initialize() {
  if (initialized_) return ole_;
  initialized_ = true;
  // OleInitialize rather than CoInitialize: in-place activation of ActiveX
  // controls needs the OLE clipboard and drag-and-drop machinery.
  ole_ = OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                               ICC_UPDOWN_CLASS | ICC_LINK_CLASS | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  return ole_;
}

void Application::AddDialogForm(Form* form) {
  if (std::find(dialogForms_.begin(), dialogForms_.end(), form) == dialogForms_.end()) {
    dialogForms_.push_back(form);
  }
}

bool Application::DispatchToDialog(MSG& msg) {
  // Found first and then asked: what it does with the message may close the
  // form and so change the list.
  auto owner = std::find_if(dialogForms_.begin(), dialogForms_.end(), [&](Form* form) {
    HWND dialog = form->Handle();
    return dialog && (msg.hwnd == dialog || IsChild(dialog, msg.hwnd));
  });
  if (owner == dialogForms_.end()) return false;
  Form* form = *owner;
  HWND dialog = form->Handle();
  return form->PreTranslateMessage(msg) || IsDialogMessageA(dialog, &msg);
}

int Application::Run() {
  if (!mainForm_ || !mainForm_->Handle()) return 0;
  running_ = true;
  mainForm_->Show();
  MSG msg;
  while (running_ && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (hook_ && hook_(msg)) continue;
    if (DispatchToDialog(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  running_ = false;
  return 0;
}

void Application::FormDestroyed(Form* form) {
  dialogForms_.erase(std::remove(dialogForms_.begin(), dialogForms_.end(), form), dialogForms_.end());
  if (form == mainForm_) {
    mainForm_ = nullptr;
    running_ = false;
    PostQuitMessage(0);
  }
}

}  // namespace ui
