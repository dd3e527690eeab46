/*
 * Converts dialog settings into the values the Flash control takes.
 */
#include "show/flash_values.h"

uint32_t ColorToFlashRGB(uint32_t color) {
  const uint32_t red = color & 0xFF;
  const uint32_t green = (color >> 8) & 0xFF;
  const uint32_t blue = (color >> 16) & 0xFF;
  // For example, 0x00332211 gives red 0x11, green 0x22 and blue 0x33, so the result is 0x00112233.
  return red * 65536 + green * 256 + blue;
}

std::optional<int32_t> FlashScaleMode(int32_t flashSize) {
  switch (flashSize) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 3;
    default:
      return std::nullopt;
  }
}
