#include "ui/form_win.h"

#include "common/scoped_win.h"
#include "ui/application_win.h"

namespace ui {

namespace {

void RegisterFormClass(const char* className, HBRUSH background, HCURSOR cursor,
                       WNDPROC proc) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc = {sizeof(wc)};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background ? background : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  wc.lpszClassName = className;
  win::RegisterWindowClassOnce(wc);
}

}  // namespace

Form::~Form() {
  // The derived form is gone by now: its window must not reach it any more.
  // A form whose window holds what the derived part owns destroys the window
  // in its own destructor, while it is still whole.
  if (hwnd_) {
    HWND hwnd = hwnd_;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
    Application::Instance().FormDestroyed(this);
  }
}

bool Form::Create(const FormParams& p) {
  RegisterFormClass(p.className, p.background, p.cursor, &Form::WindowProc);
  CreateWindowExA(p.exStyle, p.className, p.caption.c_str(), p.style, p.left, p.top, p.width,
                  p.height, p.parent, nullptr, GetModuleHandleA(nullptr), this);
  return hwnd_ != nullptr;
}

void Form::Show(int showCommand) {
  if (!hwnd_) return;
  ShowWindow(hwnd_, showCommand);
  if (!shown_) {
    shown_ = true;
    OnShow();
  }
}

void Form::Close() {
  if (!hwnd_ || closing_) return;
  closing_ = true;
  OnClose();
  if (hwnd_) DestroyWindow(hwnd_);
}

void Form::StartTimer(UINT_PTR id, UINT milliseconds) {
  if (hwnd_) SetTimer(hwnd_, id, milliseconds, nullptr);
}

void Form::StopTimer(UINT_PTR id) {
  if (hwnd_) KillTimer(hwnd_, id);
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    form->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!form) return DefWindowProcA(hwnd, msg, wParam, lParam);

  switch (msg) {
    case WM_CREATE:
      form->OnCreate();
      return 0;
    case WM_TIMER:
      form->OnTimer(wParam);
      return 0;
    case WM_CLOSE:
      form->OnCloseRequest();
      return 0;
    case WM_DESTROY:
      form->OnDestroy();
      break;
    case WM_NCDESTROY: {
      LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      form->hwnd_ = nullptr;
      Application::Instance().FormDestroyed(form);
      return result;
    }
    default:
      break;
  }
  return form->HandleMessage(msg, wParam, lParam);
}

}  // namespace ui
