// Entry point of flashsaver.scr: Windows starts it with /s, /c, /p HWND or
// /a HWND (or nothing) and it runs exactly one thing.
#include <windows.h>

#include <string>

#include "common/scoped_win.h"
#include "common/system_error_win.h"
#include "common/windows_win.h"
#include "show/password_win.h"
#include "startup/ole_failure.h"
#include "startup/prepare_saver_win.h"
#include "startup/saver_forms_win.h"
#include "ui/application_win.h"

namespace {

void RunMainForm(const TSaverRunState& state) {
  ui::Application& app = ui::Application::Instance();
  const HRESULT ole = app.Initialize();
  if (FAILED(ole)) {
    const TOleFailurePlan plan = PlanForOleFailure(state.RunMode);
    if (plan.tellUser) {
      const std::string text = OleFailureText(static_cast<uint32_t>(ole), win::SystemMessage(ole), plan.runForm);
      MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
    }
    if (!plan.runForm) return;
  }
  std::unique_ptr<ui::Form> form = CreateMainForm(state);
  if (!form || !form->Handle()) return;
  app.SetMainForm(form.get());
  app.Run();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchToSystemFolder();

  // One copy at a time, whatever the mode: the handle stays open until the
  // saver ends, and the system removes the mutex with it.
  const win::ScopedHandle mutex(CreateMutexA(nullptr, FALSE, "kestrunescreensaverflash"));
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  const TSaverRunState state = ParseCommandLine(
      SplitCommandLine(GetCommandLineA()),
      [] { return reinterpret_cast<uintptr_t>(GetForegroundWindow()); });
  PrepareSaver();

  if (state.RunMode == rmChangePassword) {
    if (state.ParentWindow != 0) ChangeSaverPassword(HandleFromInt(state.ParentWindow));
    return 0;
  }

  RunMainForm(state);

  if (state.RunMode == rmShow && state.PreviousForegroundWindow != 0) {
    SetForegroundWindow(reinterpret_cast<HWND>(state.PreviousForegroundWindow));
  }
  return 0;
}
