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
  // controls. Safe to call more than once.
  void Initialize();

  void SetMainForm(Form* form) { mainForm_ = form; }
  Form* MainForm() const { return mainForm_; }

  void SetMessageHook(MessageHook hook) { hook_ = std::move(hook); }

  // Forms whose keyboard navigation (Tab, Enter, arrow keys) the dialog
  // manager handles.
  void AddDialogWindow(HWND hwnd);
  void RemoveDialogWindow(HWND hwnd);

  // Runs until the main form is gone; returns at once without one.
  int Run();

  // Called by a form whose window is being destroyed.
  void FormDestroyed(Form* form);

 private:
  Application() = default;
  bool DispatchToDialog(MSG& msg);

  Form* mainForm_ = nullptr;
  MessageHook hook_;
  std::vector<HWND> dialogWindows_;
  bool initialized_ = false;
  bool running_ = false;
};

}  // namespace ui
