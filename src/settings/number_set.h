// A set of small numbers stored as text, each number followed by a comma:
// "5,7," is {5, 7}. Used for the transition effects of the picture savers.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kNumberSetSize = 152;

// Numbers outside 0..151 and tokens that are not numbers are skipped; text
// after the last comma is ignored.
std::bitset<kNumberSetSize> ParseNumberSet(std::string_view text);
