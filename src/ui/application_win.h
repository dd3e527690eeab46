// The program's one message loop. A single pre-dispatch hook sees every queued
// message of every window of the thread (forms, hosted controls, cover forms)
// before it is dispatched; the loop ends when the main form is destroyed.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace ui {

class Form;

class Application {
 public:
  // Returns true to keep the message from being dispatched.
  using MessageHook = std::function<bool(MSG& msg)>;

  static Application& Instance();

  // COM (apartment-threaded, with OLE for in-place controls) and the common
  // controls. Returns what starting OLE gave: S_OK or S_FALSE when it is
  // there, a failure code when not (the common controls are set up either
  // way). Safe to call more than once; later calls return the first result.
  HRESULT Initialize();

  void SetMainForm(Form* form) { mainForm_ = form; }

  void SetMessageHook(MessageHook hook) { hook_ = std::move(hook); }

  // Forms whose keyboard navigation (Tab, Enter, arrow keys) the dialog
  // manager handles; each sees the keys of its windows first through
  // Form::PreTranslateMessage. A form leaves the list when its window or the
  // form itself goes, whichever is first, so the list never points at a
  // form that is gone.
  void AddDialogForm(Form* form);

  // Runs until the main form is gone; returns at once without one.
  int Run();

  // Called by a form whose window is being destroyed, or that is destroyed
  // before its window.
  void FormDestroyed(Form* form);

 private:
  Application() = default;
  bool DispatchToDialog(MSG& msg);

  Form* mainForm_ = nullptr;
  MessageHook hook_;
  std::vector<Form*> dialogForms_;
  bool initialized_ = false;
  HRESULT ole_ = E_UNEXPECTED;
  bool running_ = false;
};

}  // namespace ui
