#pragma once

#include <windows.h>

#include <cstdint>

// Asks the Windows 9x screen-saver password when the user has set one; true
// when the show may close, which is also the answer to every failure (no
// key, no value, a value that is not a number, no library, no function).
// cursorHidden: the show keeps the cursor hidden, so it is shown for the
// dialog and hidden again after it.
bool VerifyExitPassword(HWND window, bool cursorHidden);

// The Windows 9x screen-saver password change, its dialog owned by owner (the
// window of /a); -1 when the system's change function could not be called.
int32_t ChangeSaverPassword(HWND owner);
