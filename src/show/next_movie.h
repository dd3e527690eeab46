// Which entry of the Flash list plays next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The play orders of the settings: 1 draws at random, every other value plays
// the list in its order (the "Intelligent Random" list was shuffled once at
// start-up).
inline constexpr int32_t kSequenceShuffle = 1;

// A uniform draw from 0 to count - 1.
using DrawIndex = std::function<uint32_t(uint32_t count)>;

// The position of the next entry. current is the position of the entry now
// playing, or nothing before the first movie; currentMovie its text. The list
// must not be empty.
//
// In list order the show advances by position, so that a list holding the same
// movie twice (A, B, A, C) still reaches every entry. Shuffle never follows a
// movie with itself while the list holds another text; when every entry is the
// same text, the first draw stands.
size_t ChooseNextMovie(const std::vector<std::string>& list, int32_t flashSequence,
                       std::ptrdiff_t current, const std::string& currentMovie,
                       const DrawIndex& draw);
