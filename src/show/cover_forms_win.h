// Cover forms: on every other monitor, a black borderless window that repeats
// the show's picture, stretched to its monitor.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "common/geometry.h"

// The player's frame in memory: copies it onto target of dc when it is newer
// than serial. Returns false when the player keeps no such frame (the
// installed Flash control): the cover then copies the show's window.
using TFrameCopy = std::function<bool(HDC dc, const RECT& target, ULONG& serial)>;

// show: the window whose client area the covers repeat; pictureMayChange
// tells whether copying can show anything new (nothing plays: no copy).
void ShowCoverForms(HWND show, const std::vector<IntRect>& monitors,
                    std::function<bool()> pictureMayChange, TFrameCopy copyFrame = nullptr);
void FreeCoverForms();

// One stretched copy of source's client area onto target's; exposed for the
// benchmark of a cover form's cost.
void CopyShowPicture(HWND source, HWND target);
