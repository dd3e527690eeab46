// A top-level or child window owned by a C++ object: the object creates the
// window, receives its messages through virtual handlers and destroys it.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

struct FormParams {
  const char* className = "FlashSaverForm";  // registered on first use
  std::string caption;
  DWORD style = WS_OVERLAPPEDWINDOW;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  int left = CW_USEDEFAULT;
  int top = CW_USEDEFAULT;
  int width = CW_USEDEFAULT;
  int height = CW_USEDEFAULT;
  HBRUSH background = nullptr;  // nullptr: black
  HCURSOR cursor = nullptr;     // nullptr: the arrow
};

class Form {
 public:
  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  bool Create(const FormParams& params);
  HWND Handle() const { return hwnd_; }

  // Shows the window; the first call raises OnShow after it is visible.
  void Show(int showCommand = SW_SHOW);
  // Raises OnClose, then destroys the window (ending the loop for the main form).
  void Close();
  bool IsVisible() const { return hwnd_ && IsWindowVisible(hwnd_); }

  void StartTimer(UINT_PTR id, UINT milliseconds);
  void StopTimer(UINT_PTR id);

  // A queued message for this form's windows, before the dialog manager sees
  // it (forms added with Application::AddDialogForm); true when it is handled.
  virtual bool PreTranslateMessage(MSG& /*msg*/) { return false; }

 protected:
  virtual void OnCreate() {}
  virtual void OnShow() {}
  virtual void OnTimer(UINT_PTR /*id*/) {}
  virtual void OnClose() {}
  // WM_CLOSE and the system menu's close (Alt+F4, the close box, another
  // program asking): closes the form unless a form decides otherwise.
  virtual void OnCloseRequest() { Close(); }
  virtual void OnDestroy() {}
  // Everything not handled above; call Form::HandleMessage for the default.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  bool shown_ = false;
  bool closing_ = false;
};

}  // namespace ui
