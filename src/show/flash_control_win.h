// What the show does with the Flash control: create it in the show form (or
// tell the user it is missing) and put the display settings into it.
#pragma once

#include <windows.h>

#include <memory>

#include "show/flash_host_win.h"

// The existing control when there is one; otherwise a new one filling form.
// When none can be made, flashFailed is set after the user has answered the
// failure message (Yes opens the player's download page).
std::unique_ptr<TShockwaveFlash> CreateFlashControl(std::unique_ptr<TShockwaveFlash> existing,
                                                    HWND form, bool& flashFailed);

// Background colour, quality, alignment and scale mode from the settings,
// once, before the first movie. Failed puts are ignored.
void ApplyFlashSettings(TShockwaveFlash& control);

// The page the failure message offers.
std::string FlashDownloadPage();
