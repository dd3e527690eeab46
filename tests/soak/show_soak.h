// The show with the built-in player through many movie replacements, its
// figures sampled from outside every so many.
#pragma once

#include <cstddef>

namespace soak {

struct ShowSoakOptions {
  size_t replacements = 1000;
  size_t every = 50;
  // Two monitors expected: the show covers the second with its cover form.
  bool cover = false;
};

// Prints the table and the growth after warm-up; 0 when the show played
// every replacement, ended when asked and kept within the aims.
int RunShowSoak(const ShowSoakOptions& options);

}  // namespace soak
