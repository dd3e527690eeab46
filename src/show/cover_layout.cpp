#include "show/cover_layout.h"

#include <algorithm>

namespace {

bool SameRect(const IntRect& a, const IntRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

size_t ShowMonitorIndex(const std::vector<TMonitor>& monitors) {
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (monitors[i].primary) return i;
  }
  return 0;
}

}  // namespace

IntRect ShowMonitor(const std::vector<TMonitor>& monitors, const IntRect& fallback) {
  if (monitors.empty()) return fallback;
  return monitors[ShowMonitorIndex(monitors)].bounds;
}

IntRect AllMonitorsRect(const std::vector<TMonitor>& monitors, const IntRect& fallback) {
  if (monitors.empty()) return fallback;
  IntRect all = monitors.front().bounds;
  for (const TMonitor& m : monitors) {
    all.left = std::min(all.left, m.bounds.left);
    all.top = std::min(all.top, m.bounds.top);
    all.right = std::max(all.right, m.bounds.right);
    all.bottom = std::max(all.bottom, m.bounds.bottom);
  }
  return all;
}

TShowLayout PlanShowLayout(const std::vector<TMonitor>& monitors, bool flashSameMonitor,
                           const IntRect& fallback) {
  TShowLayout layout;
  if (monitors.size() > 1 && !flashSameMonitor) {
    layout.showForm = AllMonitorsRect(monitors, fallback);
    return layout;
  }
  const size_t showIndex = ShowMonitorIndex(monitors);
  layout.showForm = ShowMonitor(monitors, fallback);
  for (size_t i = 0; i < monitors.size(); ++i) {
    // A monitor that mirrors the show's own one needs no copy of it.
    if (i == showIndex || SameRect(monitors[i].bounds, layout.showForm)) continue;
    layout.coverForms.push_back(monitors[i].bounds);
  }
  return layout;
}
