// The saver's command line: the switch Windows gives it and the window handle
// that comes with /p and /a.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum TRunMode : int32_t {
  rmDefault = 1,
  rmConfigure = 2,
  rmShow = 3,
  rmPreview = 4,
  rmChangePassword = 5,
};

struct TSaverRunState {
  int32_t RunMode = rmDefault;
  int32_t ParentWindow = 0;               // the handle of /p or /a, 0 otherwise
  uintptr_t PreviousForegroundWindow = 0;  // for the show only
};

// The parameters after the program name, split as Windows programs have always
// split them: blanks separate, double quotes group and are dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// foregroundWindow is asked only when the show is chosen.
TSaverRunState ParseCommandLine(const std::vector<std::string>& params,
                                const std::function<uintptr_t()>& foregroundWindow);
