// The show with the SWF player control registered under the Flash control's
// class: which movies it plays in which order, how long it waits before it
// moves on, what it puts into the control, and what the screen shows. The
// control's call trace tells what the show asked; a frame read is one tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "harness.h"
#include "show_support.h"

namespace {

constexpr DWORD kEndWait = 6000;

// A saver with movies beside it and the control's trace switched on.
class MovieSaver {
 public:
  MovieSaver() : trace_("FLASHSAVER_SWF_TRACE", saver_.Folder() + "trace.txt") {}
  std::string Add(const std::string& name, const std::string& content) const {
    return saver_.AddFile(name, content);
  }
  void Write(const bb::KeyValues& set, const std::vector<std::string>& movies) const {
    saver_.WriteSettings(bb::ShowSettings(set, movies));
  }
  const bb::InstalledSaver& Saver() const { return saver_; }
  std::vector<std::string> Trace() const { return bb::ReadLines(saver_.Folder() + "trace.txt"); }
  // The movies given to the control, in order.
  std::vector<std::string> Puts() const {
    std::vector<std::string> movies;
    for (const std::string& line : Trace()) {
      if (line.rfind("put Movie ", 0) == 0) movies.push_back(line.substr(10));
    }
    return movies;
  }
  bool WaitForPuts(size_t count, DWORD ms) const {
    return bb::WaitUntil([&] { return Puts().size() >= count; }, ms, 50);
  }

 private:
  bb::InstalledSaver saver_;
  bb::EnvironmentValue trace_;
};

// Frame reads between the put of movie and the next put of any movie.
int TicksOf(const std::vector<std::string>& trace, const std::string& movie) {
  auto start = std::find(trace.begin(), trace.end(), "put Movie " + movie);
  if (start == trace.end()) return -1;
  int ticks = 0;
  for (auto it = start + 1; it != trace.end(); ++it) {
    if (it->rfind("put Movie ", 0) == 0) return ticks;
    if (it->rfind("get FrameNum", 0) == 0) ++ticks;
  }
  return -1;
}

std::string Name(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

std::vector<std::string> Names(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& p : paths) names.push_back(Name(p));
  return names;
}

// Short movies that a stop time of 0 replaces as soon as they loop.
const std::string kShort = bb::MakeSwf(0x336699, 20, 4);

struct OrderCase {
  const char* name;
  const char* sequence;
  std::vector<std::string> list;  // file names
  size_t plays;
  // Checks the names of the movies played.
  std::function<void(const std::vector<std::string>&)> check;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class ShowMovies : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ShowMovies, PlaysTheListInItsOrder) {
  const OrderCase& c = GetParam();
  MovieSaver saver;
  std::vector<std::string> paths;
  for (const std::string& name : c.list) paths.push_back(saver.Add(name, kShort));
  saver.Write({{"FlashSequence", c.sequence}, {"FlashStopTime", "0"}, {"FlashDownloadTime", "2"}},
              paths);
  bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
  ASSERT_NE(bb::StartShow(show), nullptr);
  ASSERT_TRUE(saver.WaitForPuts(c.plays, 20000)) << c.name;
  std::vector<std::string> played = Names(saver.Puts());
  played.resize(c.plays);
  c.check(played);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ShowMovies,
    ::testing::Values(
        OrderCase{"in order, round again", "0", {"a.swf", "b.swf", "c.swf"}, 5,
                  [](const std::vector<std::string>& p) {
                    EXPECT_EQ(p, (std::vector<std::string>{"a.swf", "b.swf", "c.swf", "a.swf", "b.swf"}));
                  }},
        OrderCase{"in order with a movie twice: every entry", "0", {"a.swf", "b.swf", "a.swf", "c.swf"}, 5,
                  [](const std::vector<std::string>& p) {
                    EXPECT_EQ(p, (std::vector<std::string>{"a.swf", "b.swf", "a.swf", "c.swf", "a.swf"}));
                  }},
        OrderCase{"shuffle of two alternates", "1", {"a.swf", "b.swf"}, 6,
                  [](const std::vector<std::string>& p) {
                    for (size_t i = 1; i < p.size(); ++i) EXPECT_NE(p[i], p[i - 1]) << i;
                  }},
        OrderCase{"intelligent random: one shuffled order, repeated", "2", {"a.swf", "b.swf", "c.swf"}, 6,
                  [](const std::vector<std::string>& p) {
                    EXPECT_EQ(std::set<std::string>(p.begin(), p.begin() + 3),
                              (std::set<std::string>{"a.swf", "b.swf", "c.swf"}));
                    EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + 3),
                              std::vector<std::string>(p.begin() + 3, p.end()));
                  }}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ShowMovies, OneEntryIsReplayedThroughRewindAndPlay) {
  MovieSaver saver;
  saver.Write({{"FlashStopTime", "0"}}, {saver.Add("only.swf", kShort)});
  bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
  ASSERT_NE(bb::StartShow(show), nullptr);
  auto rewinds = [&] {
    const auto trace = saver.Trace();
    return std::count(trace.begin(), trace.end(), "Rewind");
  };
  ASSERT_TRUE(bb::WaitUntil([&] { return rewinds() >= 2; }, 10000, 50));
  const std::vector<std::string> trace = saver.Trace();
  EXPECT_EQ(saver.Puts().size(), 1u) << "the movie is not put again";
  auto rewind = std::find(trace.begin(), trace.end(), "Rewind");
  ASSERT_NE(rewind + 1, trace.end());
  EXPECT_EQ(*(rewind + 1), "Play");
  EXPECT_EQ(*(rewind - 1), "get Movie -> " + saver.Saver().Folder() + "only.swf");
}

struct SettingsCase {
  const char* flashSize;
  std::vector<std::string> expected;  // the control's trace before the first movie
};

class ShowMoviesSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ShowMoviesSettings, ArePutOnceBeforeTheFirstMovie) {
  const SettingsCase& c = GetParam();
  MovieSaver saver;
  saver.Write({{"FlashSize", c.flashSize}, {"FlashColor", "255"}, {"FlashQuality", "7"}},
              {saver.Add("m.swf", kShort)});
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
    Sizes, ShowMoviesSettings,
    ::testing::Values(
        SettingsCase{"0", {kRed, "put Quality 7", "put AlignMode 0", "put ScaleMode 0"}},
        SettingsCase{"1", {kRed, "put Quality 7", "put AlignMode 0", "put ScaleMode 2"}},
        SettingsCase{"2", {kRed, "put Quality 7", "put AlignMode 0", "put ScaleMode 3"}},
        SettingsCase{"3", {kRed, "put Quality 7", "put AlignMode 0"}},
        SettingsCase{"-1", {kRed, "put Quality 7", "put AlignMode 0"}}));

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

class ShowMoviesWait : public ::testing::TestWithParam<WaitCase> {};

// Download time 1 s and stop time 1 s: more than 10 ticks without a frame, or
// without a new highest frame, move on.
TEST_P(ShowMoviesWait, MovesOnAfterItsLimit) {
  const WaitCase& c = GetParam();
  MovieSaver saver;
  const std::string first = c.address ? c.entry : c.marker + saver.Add(c.entry, c.content);
  const std::string next = saver.Add("next.swf", kShort);
  saver.Write({{"FlashStopTime", "1"}, {"FlashDownloadTime", "1"}}, {first, next});
  bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
  ASSERT_NE(bb::StartShow(show), nullptr);
  ASSERT_TRUE(saver.WaitForPuts(2, 15000)) << c.name;
  const int ticks = TicksOf(saver.Trace(), first);
  EXPECT_GE(ticks, c.minTicks) << c.name;
  EXPECT_LE(ticks, c.maxTicks) << c.name;
  EXPECT_EQ(Name(saver.Puts()[1]), "next.swf") << c.name;
}

std::string Truncated() { return bb::MakeSwf(0xFF0000, 10, 5).substr(0, 12); }

INSTANTIATE_TEST_SUITE_P(
    Movies, ShowMoviesWait,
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
        // 3 frames at 10 a second, looping: one pass, then 11 ticks without a
        // new highest frame.
        WaitCase{"a looping movie plays once and then the stop time", "loop.swf",
                 bb::MakeSwf(0x00FF00, 10, 3), 12, 16}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ShowMovies, ShowsTheMovieAndHidesTheCursorWhilePlaying) {
  MovieSaver saver;
  // The control paints the background the show puts: green.
  saver.Write({{"FlashColor", "$00FF00"}}, {saver.Add("m.swf", bb::MakeSwf(0x00FF00, 12, 24))});
  bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
  HWND form = bb::StartShow(show);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(saver.WaitForPuts(1, 10000));
  const RECT r = bb::WindowRectOf(form);
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  EXPECT_TRUE(bb::WaitUntil([&] { return bb::ScreenPixel(cx, cy) == RGB(0, 0xFF, 0); }, 5000));
  bb::SaveScreenshot(bb::ScreenshotFolder() + "show_movie_green.bmp");

  // Hidden from the running ticks on, by one step however long it runs.
  CURSORINFO info = {sizeof(info)};
  EXPECT_TRUE(bb::WaitUntil(
      [&] {
        GetCursorInfo(&info);
        return (info.flags & CURSOR_SHOWING) == 0;
      },
      3000));
  // A click on the movie (the control's own window) ends the show like one on
  // the form.
  const HWND underCursor = WindowFromPoint({cx, cy});
  EXPECT_NE(underCursor, form);
  EXPECT_TRUE(IsChild(form, underCursor)) << bb::ClassName(underCursor);
  SetCursorPos(cx, cy);
  bb::LeftClick();
  EXPECT_TRUE(show.WaitForExit(kEndWait));
}

}  // namespace
