// The integer syntax of the settings file, also used for the window handle of
// the command line: decimal with an optional sign, or hexadecimal introduced by
// "$", "x" or "0x" (either case of x). Hexadecimal reaches the full 32 bits, so
// "$FFFFFFFF" is -1, as colours of the system palette are stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

std::optional<int32_t> ParseSettingsInt(std::string_view text);

inline int32_t ParseSettingsIntOr(std::string_view text, int32_t fallback) {
  return ParseSettingsInt(text).value_or(fallback);
}
