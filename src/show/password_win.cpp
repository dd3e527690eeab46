#include "show/password_win.h"

#include "common/windows_win.h"

namespace {

// Whether the user has asked for a screen-saver password. Anything but a
// 32-bit number counts as no.
bool PasswordInUse() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop", 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LONG result = RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, &type,
                                       reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value) && value != 0;
}

template <typename Fn>
Fn LibraryFunction(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

bool VerifyExitPassword(HWND window, bool cursorHidden) {
  if (!PasswordInUse()) return true;
  if (cursorHidden) ShowCursor(TRUE);
  bool allowed = true;
  if (HMODULE library = LoadSystemLibrary("PASSWORD.CPL")) {
    using VerifyFn = BOOL(WINAPI*)(HWND);
    if (auto verify = LibraryFunction<VerifyFn>(library, "VerifyScreenSavePwd")) {
      allowed = (static_cast<DWORD>(verify(window)) & 0xFF) != 0;
    }
    FreeLibrary(library);
  }
  if (cursorHidden) ShowCursor(FALSE);
  return allowed;
}

int32_t ChangeSaverPassword(HWND owner) {
  int32_t result = -1;
  HMODULE library = LoadSystemLibrary("MPR.DLL");
  if (!library) return result;
  using ChangeFn = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
  if (auto change = LibraryFunction<ChangeFn>(library, "PwdChangePasswordA")) {
    result = static_cast<int32_t>(change("SCRSAVE", owner, 0, 0));
  }
  FreeLibrary(library);
  return result;
}
