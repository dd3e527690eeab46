/*
 * Picks the list position of the next movie, either by a random draw or by stepping one place on.
 */
#include "show/next_movie.h"

#include <algorithm>

size_t ChooseNextMovie(const std::vector<std::string>& list, int32_t flashSequence,
                       std::ptrdiff_t current, const std::string& currentMovie,
                       const DrawIndex& draw) {
  const size_t count = list.size();
  if (count == 0) return 0;
  if (flashSequence == kSequenceShuffle) {
    // The modulo keeps n inside the list whatever draw returns; a list with more than UINT32_MAX
    // entries draws only from its first ones.
    const uint32_t drawCount = static_cast<uint32_t>(std::min<size_t>(count, UINT32_MAX));
    size_t n = draw(drawCount) % drawCount;
    const bool anotherText = count >= 2 && std::any_of(list.begin(), list.end(), [&](const std::string& e) {
                               return e != currentMovie;
                             });
    // Terminates: some entry differs from the current movie.
    while (anotherText && list[n] == currentMovie) n = draw(drawCount) % drawCount;
    return n;
  }
  // Before the first movie (current is -1), or after the last entry, list order starts again at 0.
  if (current < 0 || static_cast<size_t>(current) + 1 >= count) return 0;
  return static_cast<size_t>(current) + 1;
}
