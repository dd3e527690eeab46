// How long the show waits before it moves on from a movie: a frame read of
// the control's trace is one tick of 100 ms.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"
#include "show_movie_saver.h"
#include "show_support.h"

namespace {

struct WaitCase {
  const char* name;
  std::string entry;    // a file name (created with content) or an address
  std::string content;
  int minTicks;
  int maxTicks;
  bool address = false;
  const char* marker = "";  // kept in front of the file's path
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class ShowMovieWaits : public ::testing::TestWithParam<WaitCase> {};

// Download time 1 s and stop time 1 s: more than 10 ticks without a frame, or
// without a new highest frame, move on.
TEST_P(ShowMovieWaits, MovesOnAfterItsLimit) {
  const WaitCase& c = GetParam();
  bb::MovieSaver saver;
  const std::string first = c.address ? c.entry : c.marker + saver.Add(c.entry, c.content);
  const std::string next = saver.Add("next.swf", bb::ShortMovie());
  saver.Write({{"FlashStopTime", "1"}, {"FlashDownloadTime", "1"}}, {first, next});
  bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
  ASSERT_NE(bb::StartShow(show), nullptr);
  ASSERT_TRUE(saver.WaitForPuts(2, 15000)) << c.name;
  const int ticks = bb::TicksOf(saver.Trace(), first);
  EXPECT_GE(ticks, c.minTicks) << c.name;
  EXPECT_LE(ticks, c.maxTicks) << c.name;
  EXPECT_EQ(bb::FileNamePart(saver.Puts()[1]), "next.swf") << c.name;
}

std::string Truncated() { return bb::MakeSwf(0xFF0000, 10, 5).substr(0, 12); }

INSTANTIATE_TEST_SUITE_P(
    Movies, ShowMovieWaits,
    ::testing::Values(
        // A movie that never shows a frame: exactly 11 ticks.
        WaitCase{"not a movie", "text.swf", "hello, not a movie", 11, 11},
        WaitCase{"empty file", "empty.swf", std::string(), 11, 11},
        WaitCase{"truncated movie", "cut.swf", Truncated(), 11, 11},
        WaitCase{"web address: the download time", "http://127.0.0.1:9/none.swf", "", 11, 11, true},
        WaitCase{"frame rate 0", "rate0.swf", bb::MakeSwf(0xFF0000, 0, 5), 11, 11},
        WaitCase{"no frames", "frames0.swf", bb::MakeSwf(0xFF0000, 10, 0), 11, 11},
        WaitCase{"65535 frames", "frames65535.swf", bb::MakeSwf(0xFF0000, 10, 65535), 11, 11},
        WaitCase{"an entry that keeps its marker", "res.swf", bb::MakeSwf(0xFF0000, 10, 5), 11, 11,
                 false, "(Resource) "},
        // 3 frames at 10 a second, looping: a few ticks of loading and one
        // pass (timer and frame clock drift apart), then 11 ticks without a
        // new highest frame.
        WaitCase{"a looping movie plays once and then the stop time", "loop.swf",
                 bb::MakeSwf(0x00FF00, 10, 3), 12, 20}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
