// The values the show puts into the Flash control.
#pragma once

#include <cstdint>
#include <optional>

// A Windows colour (0x00BBGGRR) as the control takes it (0x00RRGGBB). The top
// byte is dropped: a system colour is not resolved to the colour it names.
uint32_t ColorToFlashRGB(uint32_t color);

// The control's scale mode for the size chosen in the dialog ("Fullscreen",
// "Extact Fit", "Original"); nothing for any other value, which leaves the
// control's own mode alone.
std::optional<int32_t> FlashScaleMode(int32_t flashSize);
