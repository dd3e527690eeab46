// The display settings the show puts into the control, once, before the
// first movie, as the control's call trace records them.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"
#include "show_movie_saver.h"
#include "show_support.h"

namespace {

struct SettingsCase {
  const char* flashSize;
  std::vector<std::string> expected;  // the control's trace before the first movie
};

class ShowMovieSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ShowMovieSettings, ArePutBeforeTheFirstMovie) {
  const SettingsCase& c = GetParam();
  bb::MovieSaver saver;
  saver.Write({{"FlashSize", c.flashSize}, {"FlashColor", "255"}, {"FlashQuality", "7"}},
              {saver.Add("m.swf", bb::ShortMovie())});
  bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
  ASSERT_NE(bb::StartShow(show), nullptr);
  ASSERT_TRUE(saver.WaitForPuts(1, 10000));
  std::vector<std::string> before;
  for (const std::string& line : saver.Trace()) {
    if (line.rfind("put Movie ", 0) == 0) break;
    if (line.rfind("put ", 0) == 0) before.push_back(line);
  }
  EXPECT_EQ(before, c.expected) << "FlashSize " << c.flashSize;
}

const char kRed[] = "put BackgroundColor 16711680";
INSTANTIATE_TEST_SUITE_P(
    Sizes, ShowMovieSettings,
    ::testing::Values(
        SettingsCase{"0", {kRed, "put Quality 7", "put AlignMode 0", "put ScaleMode 0"}},
        SettingsCase{"1", {kRed, "put Quality 7", "put AlignMode 0", "put ScaleMode 2"}},
        SettingsCase{"2", {kRed, "put Quality 7", "put AlignMode 0", "put ScaleMode 3"}},
        SettingsCase{"3", {kRed, "put Quality 7", "put AlignMode 0"}},
        SettingsCase{"-1", {kRed, "put Quality 7", "put AlignMode 0"}}));

}  // namespace
