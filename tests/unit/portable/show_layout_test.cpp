/*
 * Checks three parts of the show's display setup with a table of cases per test, tagging each
 * failure with its input or case name. The first part turns a 0x00BBGGRR colour into 0xRRGGBB. The
 * second picks a scale mode for each size setting. The third places the show window and the cover
 * windows across the monitors. The two global operators let EXPECT_EQ compare and print IntRect
 * values and vectors of them.
 */
#include "show/cover_layout.h"
#include "show/flash_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>

// Found by argument lookup: IntRect lives in the global namespace.
static bool operator==(const IntRect& a, const IntRect& b) {
  // Tied tuples compare the four edges in turn, so two rects are equal only when left, top, right
  // and bottom all match.
  return std::tie(a.left, a.top, a.right, a.bottom) == std::tie(b.left, b.top, b.right, b.bottom);
}

// Prints a rect as (left,top)-(right,bottom), so a failed expectation shows its edges.
static std::ostream& operator<<(std::ostream& out, const IntRect& r) {
  return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

TEST(ShowFlashValues, ColorToFlashRGB) {
  struct {
    uint32_t color;
    uint32_t expected;
  } cases[] = {
      {0x000000FF, 0xFF0000},  // red
      {0x00FF0000, 0x0000FF},  // blue
      {0x0000FF00, 0x00FF00},  // green
      {0x00123456, 0x563412},
      {0x8000000F, 0x0F0000},  // a system colour is not resolved
      {0xFFFFFFFF, 0xFFFFFF},
      {0, 0},
  };
  // The case 0x00123456 gives 0x563412, because the low byte moves to the top and the top byte is
  // dropped; likewise 0x8000000F keeps only its 0x0F.
  for (const auto& c : cases) EXPECT_EQ(ColorToFlashRGB(c.color), c.expected) << std::hex << c.color;
}

TEST(ShowFlashValues, ScaleModeOfEachSize) {
  EXPECT_EQ(FlashScaleMode(0), 0);
  EXPECT_EQ(FlashScaleMode(1), 2);
  EXPECT_EQ(FlashScaleMode(2), 3);
  // EXPECT_FALSE on the integer result asks for 0, the same mode as size 0, for every size outside
  // 0 to 2.
  for (int32_t size : {3, -1, INT32_MIN, INT32_MAX}) EXPECT_FALSE(FlashScaleMode(size)) << size;
}

TEST(ShowLayout, ShowFormAndCoverForms) {
  const IntRect fallback{0, 0, 1024, 768};
  const TMonitor primary{{0, 0, 800, 600}, true};
  const TMonitor right{{800, 0, 1440, 480}, false};
  const TMonitor left{{-1280, -200, 0, 824}, false};
  const TMonitor third{{1440, 0, 2000, 400}, false};
  struct Case {
    const char* name;
    std::vector<TMonitor> monitors;
    bool sameMonitor;
    IntRect showForm;
    std::vector<IntRect> covers;
  } cases[] = {
      {"no monitor listed: the screen", {}, true, fallback, {}},
      {"one monitor, same monitor", {primary}, true, primary.bounds, {}},
      {"one monitor, spanning", {primary}, false, primary.bounds, {}},
      {"two monitors: a cover on the second", {primary, right}, true, primary.bounds, {right.bounds}},
      {"three monitors: covers on the others", {primary, right, third}, true, primary.bounds,
       {right.bounds, third.bounds}},
      {"primary not first: the first is covered, the primary holds the show",
       {right, primary}, true, primary.bounds, {right.bounds}},
      {"no primary marked: the first holds the show", {{{0, 0, 10, 10}, false}, right}, true,
       {0, 0, 10, 10}, {right.bounds}},
      {"spanning: the whole virtual screen", {primary, right}, false, {0, 0, 1440, 600}, {}},
      {"spanning a monitor left of and taller than the primary", {primary, left, right}, false,
       {-1280, -200, 1440, 824}, {}},
      {"mirrored monitor gets no cover", {primary, {{0, 0, 800, 600}, false}}, true, primary.bounds, {}},
  };
  // In the spanning cases the show form is the union of all monitors: with left added, -1280 and
  // -200 come from left, 1440 from right and 824 from left's bottom.
  for (const Case& c : cases) {
    const TShowLayout layout = PlanShowLayout(c.monitors, c.sameMonitor, fallback);
    EXPECT_EQ(layout.showForm, c.showForm) << c.name;
    EXPECT_EQ(layout.coverForms, c.covers) << c.name;
  }
}

}  // namespace
