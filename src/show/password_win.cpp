/*
 * Loads the system's screen-saver password libraries for one call each. VerifyExitPassword checks
 * the registry flag before it loads anything, and ChangeSaverPassword calls the system's password
 * change function. Each library is freed when its ScopedLibrary leaves scope, including on the
 * early returns.
 */
#include "show/password_win.h"

#include "common/registry_win.h"
#include "common/scoped_win.h"
#include "common/windows_win.h"

namespace {

struct LibraryTraits {
  using Type = HMODULE;
  static HMODULE None() { return nullptr; }
  static bool Valid(HMODULE h) { return h != nullptr; }
  static bool Free(HMODULE h) { return FreeLibrary(h) != FALSE; }
};
// The password libraries are needed only for one call: loaded, used, freed.
using ScopedLibrary = win::Scoped<LibraryTraits>;

// Whether the user has asked for a screen-saver password. Anything but a
// 32-bit number counts as no.
bool PasswordInUse() {
  win::RegistryKey key;
  if (key.Open(HKEY_CURRENT_USER, "Control Panel\\desktop") != ERROR_SUCCESS) return false;
  return key.ReadNumber("ScreenSaveUsePassword").value_or(0) != 0;
}

template <typename Fn>
Fn LibraryFunction(const ScopedLibrary& library, const char* name) {
  // The cast through void* turns the FARPROC into the requested function-pointer type; a missing
  // export gives null, which both callers test.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library.Get(), name)));
}

}  // namespace

bool VerifyExitPassword(HWND window, bool cursorHidden) {
  if (!PasswordInUse()) return true;
  if (cursorHidden) ShowCursor(TRUE);
  bool allowed = true;
  if (ScopedLibrary library{LoadSystemLibrary("PASSWORD.CPL")}) {
    using VerifyFn = BOOL(WINAPI*)(HWND);
    if (auto verify = LibraryFunction<VerifyFn>(library, "VerifyScreenSavePwd")) {
      // Only the low byte of the returned BOOL is judged, so a result with only higher bits set
      // counts as refused.
      allowed = (static_cast<DWORD>(verify(window)) & 0xFF) != 0;
    }
  }
  if (cursorHidden) ShowCursor(FALSE);
  return allowed;
}

int32_t ChangeSaverPassword(HWND owner) {
  const ScopedLibrary library{LoadSystemLibrary("MPR.DLL")};
  if (!library) return -1;
  using ChangeFn = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
  auto change = LibraryFunction<ChangeFn>(library, "PwdChangePasswordA");
  if (!change) return -1;
  return static_cast<int32_t>(change("SCRSAVE", owner, 0, 0));
}
