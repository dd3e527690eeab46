// Cover forms: on every other monitor, a black borderless window that repeats
// the show's picture, stretched to its monitor.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "common/geometry.h"

// show: the window whose client area the covers repeat; pictureMayChange
// tells whether copying can show anything new (nothing plays: no copy).
void ShowCoverForms(HWND show, const std::vector<IntRect>& monitors,
                    std::function<bool()> pictureMayChange);
void FreeCoverForms();
size_t CoverFormCount();

// One stretched copy of source's client area onto target's; exposed for the
// benchmark of a cover form's cost.
void CopyShowPicture(HWND source, HWND target);
