#include "settings/number_set.h"

#include "settings/int_syntax.h"

std::bitset<kNumberSetSize> ParseNumberSet(std::string_view text) {
  std::bitset<kNumberSetSize> numbers;
  for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
    const std::optional<int32_t> number = ParseSettingsInt(text.substr(0, comma));
    if (number && *number >= 0 && static_cast<size_t>(*number) < kNumberSetSize) {
      numbers.set(static_cast<size_t>(*number));
    }
    text.remove_prefix(comma + 1);
  }
  return numbers;
}
