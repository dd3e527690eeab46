// Pixel density over Win32. The exe declares per-monitor awareness; systems
// older than that only know the screen's one setting, so every lookup of a
// newer function falls back to it.
#pragma once

#include <windows.h>

// Forms are designed at this density.
inline constexpr int kDesignDpi = 96;

// Design pixels at the given density.
inline int ScaleDesignPixels(int designPixels, int dpi) {
  return MulDiv(designPixels, dpi, kDesignDpi);
}

// The screen's density; kDesignDpi when the system does not say.
int ScreenDpi();

// The density of the monitor the window is on, else the screen's.
int WindowDpi(HWND window);

// The window size whose client area is width x height at that density.
RECT WindowRectForClient(int width, int height, DWORD style, DWORD exStyle, int dpi);
