// Where the show form and the cover forms of the other monitors go.
#pragma once

#include <vector>

#include "common/geometry.h"

struct TMonitor {
  IntRect bounds;
  bool primary = false;
};

struct TShowLayout {
  IntRect showForm;
  std::vector<IntRect> coverForms;  // in the order of the monitor list
};

// The monitor that holds the show form: the primary one, else the first.
// fallback stands for the screen when the system lists no monitor.
IntRect ShowMonitor(const std::vector<TMonitor>& monitors, const IntRect& fallback);

// The bounding rectangle of every monitor (the virtual screen).
IntRect AllMonitorsRect(const std::vector<TMonitor>& monitors, const IntRect& fallback);

// With one monitor, or with flashSameMonitor, the show fills its monitor and
// every other monitor gets a cover form; otherwise the show alone spans the
// whole virtual screen, whatever the arrangement of the monitors (left of or
// above the primary, taller than it).
TShowLayout PlanShowLayout(const std::vector<TMonitor>& monitors, bool flashSameMonitor,
                           const IntRect& fallback);
