// The settings dialog opened and closed many times, saving in between: the
// file stays valid, and a save of unchanged values leaves it byte for byte.
#pragma once

#include <cstddef>

namespace soak {

int RunDialogSoak(size_t cycles, size_t every);

}  // namespace soak
