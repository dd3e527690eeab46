// The settings integer syntax against a plain reference: whatever it accepts
// is a number that the reference reads the same way.
#include <cstddef>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/int_syntax.h"

namespace {

// Decimal only, through the C library, for texts of digits with one sign.
bool PlainDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size() || text.size() - i > 30) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> value = ParseSettingsInt(text);
  if (PlainDecimal(text)) {
    const long long reference = std::strtoll(text.c_str(), nullptr, 10);
    const bool fits = reference >= INT32_MIN && reference <= INT32_MAX && reference != LLONG_MAX &&
                      reference != LLONG_MIN;
    if (fits != value.has_value()) std::abort();
    if (value && *value != reference) std::abort();
  }
  // What the saver writes, it reads back.
  if (value && ParseSettingsInt(std::to_string(*value)) != value) std::abort();
  return 0;
}
