// The effect-number list: any text gives a set, and a set written back in
// the same form reads as the same set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/number_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::bitset<kNumberSetSize> numbers = ParseNumberSet(text);
  std::string written;
  for (size_t n = 0; n < kNumberSetSize; ++n) {
    if (numbers.test(n)) written += std::to_string(n) + ",";
  }
  if (ParseNumberSet(written) != numbers) std::abort();
  // Nothing after the last comma counts.
  const size_t comma = text.rfind(',');
  const std::string_view counted = comma == std::string_view::npos ? std::string_view() : text.substr(0, comma + 1);
  if (ParseNumberSet(counted) != numbers) std::abort();
  return 0;
}
