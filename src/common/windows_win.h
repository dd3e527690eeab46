// Window and system helpers over Win32.
#pragma once

#include <windows.h>

#include <string>

#include "common/geometry.h"

// Makes the window topmost (or not) without moving, sizing or activating it.
bool SetWindowTopmost(HWND window, bool topmost);

inline IntRect ToIntRect(const RECT& r) { return IntRect{r.left, r.top, r.right, r.bottom}; }
inline int32_t RectWidth(const RECT& r) { return RectWidth(ToIntRect(r)); }
inline int32_t RectHeight(const RECT& r) { return RectHeight(ToIntRect(r)); }

// The window's text; empty when it has none.
std::string WindowTextOf(HWND window);

// A window handle as the command line and the settings file give it: a signed
// 32-bit number, sign-extended the way 64-bit Windows shares handles.
inline HWND HandleFromInt(int32_t value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(value));
}

// The system folder ending in "\", empty if the system does not say.
std::string SystemFolder();

// Loads a library of the system folder by its full path: never one that lies
// beside the saver or in the current folder.
HMODULE LoadSystemLibrary(const char* fileName);

// Run-time library loads by bare name then come from the system folder only.
void RestrictDllSearchToSystemFolder();
