#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "../../support/swf_bytes.h"
#include "swfplayer/core/movie_name.h"
#include "swfplayer/core/playback_clock.h"
#include "swfplayer/core/swf_player.h"

namespace {

using swf::PlaybackClock;

TEST(PlaybackClock, FrameFollowsTimeAtTheFrameRate) {
  const struct {
    uint16_t rate;
    int32_t frames;
    int64_t at;
    int32_t expected;
  } cases[] = {
      {12 << 8, 100, 0, 0},     {12 << 8, 100, 83, 0},   {12 << 8, 100, 84, 1},
      {12 << 8, 100, 1000, 12}, {0x0080, 10, 1999, 0},   {0x0080, 10, 2000, 1},
      {10 << 8, 10, 999, 9},    {10 << 8, 10, 1000, 0},  {10 << 8, 10, 1100, 1},  // loops
      {255 << 8, 3, 10, 2},     {10 << 8, 1, 5000, 0},   {0xFFFF, 65534, 1000, 255},
  };
  for (const auto& c : cases) {
    PlaybackClock clock;
    clock.Start(c.frames, c.rate, 5000);
    EXPECT_EQ(clock.Frame(5000 + c.at), c.expected)
        << "rate " << c.rate << " frames " << c.frames << " at " << c.at;
  }
}

TEST(PlaybackClock, StopPlayRewindAndGoto) {
  PlaybackClock clock;
  EXPECT_EQ(clock.Frame(0), -1);
  clock.Start(20, 10 << 8, 0);
  EXPECT_EQ(clock.Frame(350), 3);
  clock.Stop(350);
  EXPECT_EQ(clock.Frame(5000), 3);
  EXPECT_FALSE(clock.Playing(5000));
  clock.Play(5000);
  EXPECT_EQ(clock.Frame(5100), 4);
  clock.Rewind(5150);
  EXPECT_EQ(clock.Frame(9000), 0);
  clock.Play(9000);
  EXPECT_EQ(clock.Frame(9250), 2);
  clock.GotoFrame(99, 9250);
  EXPECT_EQ(clock.Frame(9250), 19);
  EXPECT_EQ(clock.Frame(9350), 0);
  clock.GotoFrame(-5, 9350);
  EXPECT_EQ(clock.Frame(9350), 0);
}

TEST(PlaybackClock, WithoutLoopStopsOnTheLastFrame) {
  PlaybackClock clock;
  clock.Start(5, 10 << 8, 0);
  clock.SetLoop(false, 0);
  EXPECT_TRUE(clock.Playing(300));
  EXPECT_EQ(clock.Frame(100000), 4);
  EXPECT_FALSE(clock.Playing(100000));
  EXPECT_EQ(clock.MillisecondsToNextFrame(100000), -1);
}

TEST(PlaybackClock, NextFrameTimeMatchesTheFrame) {
  for (uint16_t rate : {uint16_t{1}, uint16_t{0x0080}, uint16_t{12 << 8}, uint16_t{0x1E33},
                        uint16_t{0xFFFF}}) {
    PlaybackClock clock;
    clock.Start(1000, rate, 100);
    for (int64_t now : {int64_t{100}, int64_t{101}, int64_t{177}, int64_t{5000}, int64_t{123456}}) {
      const int64_t wait = clock.MillisecondsToNextFrame(now);
      ASSERT_GT(wait, 0);
      const int32_t frame = clock.Frame(now);
      EXPECT_EQ(clock.Frame(now + wait), (frame + 1) % 1000) << rate << " " << now;
      if (wait > 1) {
        EXPECT_EQ(clock.Frame(now + wait - 1), frame) << rate << " " << now;
      }
    }
  }
}

TEST(PlaybackClock, ClockJumpsAreHarmless) {
  PlaybackClock clock;
  clock.Start(10, 0xFFFF, 1000);
  EXPECT_EQ(clock.Frame(0), 0);  // the clock went back
  const int64_t far = std::numeric_limits<int64_t>::max();
  EXPECT_GE(clock.Frame(far), 0);
  EXPECT_LT(clock.Frame(far), 10);
  clock.Start(10, 0, 0);  // a rate of 0 never leaves the first frame
  EXPECT_EQ(clock.Frame(far), 0);
  EXPECT_FALSE(clock.Playing(far));
  clock.Start(0, 12 << 8, 0);
  EXPECT_EQ(clock.Frame(0), -1);
}

TEST(MovieName, LocalFilesWebAddressesAndFileUrls) {
  using swf::MovieNameKind;
  const struct {
    const wchar_t* name;
    MovieNameKind kind;
    const wchar_t* path;
  } cases[] = {
      {L"", MovieNameKind::kEmpty, L""},
      {L"C:\\movies\\a.swf", MovieNameKind::kLocalFile, L"C:\\movies\\a.swf"},
      {L"a.swf", MovieNameKind::kLocalFile, L"a.swf"},
      {L"http://example.com/a.swf", MovieNameKind::kWebAddress, L""},
      {L"HTTPS://example.com/a.swf", MovieNameKind::kWebAddress, L""},
      {L"ftp://x/y", MovieNameKind::kWebAddress, L""},
      {L"file:///C:/My%20Movies/a.swf", MovieNameKind::kLocalFile, L"C:/My Movies/a.swf"},
      {L"FILE:///c|/a.swf", MovieNameKind::kLocalFile, L"c:/a.swf"},
      {L"file://server/share/a.swf", MovieNameKind::kLocalFile, L"//server/share/a.swf"},
      {L"file:///C:/caf%C3%A9.swf", MovieNameKind::kLocalFile, L"C:/caf\u00e9.swf"},
      {L"file:///C:/x%E9.swf", MovieNameKind::kLocalFile, L"C:/x\u00e9.swf"},
      {L"file:///C:/100%.swf", MovieNameKind::kLocalFile, L"C:/100%.swf"},
      {L"file://", MovieNameKind::kEmpty, L""},
  };
  for (const auto& c : cases) {
    const swf::MovieLocation where = swf::LocateMovie(c.name);
    EXPECT_EQ(where.kind, c.kind) << c.name;
    EXPECT_EQ(where.path, c.path) << c.name;
  }
}

// A player over files held in memory, at a clock the test sets.
class SwfPlayerTest : public ::testing::Test {
 protected:
  SwfPlayerTest()
      : player([this](const std::wstring& path) -> std::unique_ptr<swf::ByteSource> {
          opened.push_back(path);
          auto found = files.find(path);
          if (found == files.end()) return nullptr;
          return std::make_unique<swf::MemorySource>(
              reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size());
        }) {}

  std::map<std::wstring, std::string> files;
  std::vector<std::wstring> opened;
  swf::SwfPlayer player;
};

TEST_F(SwfPlayerTest, MoviesThatGiveNoFrame) {
  swftest::MovieSpec rate0, count0, count65535;
  rate0.frameRate = 0;
  count0.frameCount = 0;
  count65535.frameCount = 0xFFFF;
  files[L"rate0.swf"] = swftest::MakeSwf(rate0);
  files[L"count0.swf"] = swftest::MakeSwf(count0);
  files[L"count65535.swf"] = swftest::MakeSwf(count65535);
  files[L"empty.swf"] = "";
  files[L"text.swf"] = "not a movie";
  files[L"cut.swf"] = swftest::MakeSwf({}).substr(0, 15);
  const struct {
    const wchar_t* name;
    swf::MovieLoad load;
  } cases[] = {
      {L"missing.swf", swf::MovieLoad::kCannotOpen},
      {L"http://example.com/good.swf", swf::MovieLoad::kWebAddress},
      {L"", swf::MovieLoad::kNoMovie},
      {L"rate0.swf", swf::MovieLoad::kNoFrames},
      {L"count0.swf", swf::MovieLoad::kNoFrames},
      {L"count65535.swf", swf::MovieLoad::kNoFrames},
      {L"empty.swf", swf::MovieLoad::kNotReadable},
      {L"text.swf", swf::MovieLoad::kNotReadable},
      {L"cut.swf", swf::MovieLoad::kNotReadable},
  };
  for (const auto& c : cases) {
    player.PutMovie(c.name, 0);
    EXPECT_EQ(player.Load(), c.load) << c.name;
    EXPECT_EQ(player.Movie(), c.name);
    EXPECT_LT(player.FrameNum(0), 0) << c.name;
    EXPECT_LT(player.FrameNum(100000), 0) << c.name;
    EXPECT_EQ(player.TotalFrames(), 0) << c.name;
    player.Play(100);
    player.Rewind(100);
    EXPECT_LT(player.FrameNum(100000), 0) << c.name;
  }
  EXPECT_EQ(std::count(opened.begin(), opened.end(), L"http://example.com/good.swf"), 0);
}

// A web movie plays from the file its host fetched, under its address; a
// fetch that ends after another movie was put changes nothing.
TEST_F(SwfPlayerTest, WebMoviesPlayFromTheFetchedFile) {
  files[L"C:/cache/good.swf"] = swftest::MakeSwf({});
  files[L"C:/cache/bad.swf"] = "not a movie";
  player.PutMovie(L"http://example.com/good.swf", 0);
  player.LoadFetched(L"C:/cache/good.swf", 500);
  EXPECT_EQ(player.Load(), swf::MovieLoad::kPlaying);
  EXPECT_EQ(player.Movie(), L"http://example.com/good.swf");
  EXPECT_EQ(player.FrameNum(500), 0);
  EXPECT_EQ(player.TotalFrames(), 10);

  player.PutMovie(L"https://example.com/bad.swf", 1000);
  player.LoadFetched(L"C:/cache/bad.swf", 1000);
  EXPECT_EQ(player.Load(), swf::MovieLoad::kNotReadable);
  EXPECT_LT(player.FrameNum(2000), 0);

  // Late: the local movie put since then stays.
  player.PutMovie(L"missing.swf", 3000);
  player.LoadFetched(L"C:/cache/good.swf", 3000);
  EXPECT_EQ(player.Load(), swf::MovieLoad::kCannotOpen);
  player.PutMovie(L"", 3000);
  player.LoadFetched(L"C:/cache/good.swf", 3000);
  EXPECT_EQ(player.Load(), swf::MovieLoad::kNoMovie);
}

TEST_F(SwfPlayerTest, PlaysLoopsAndReplays) {
  swftest::MovieSpec shape;
  shape.compression = 'C';
  shape.frameCount = 30;
  shape.frameRate = 15 << 8;
  files[L"C:/a b.swf"] = swftest::MakeSwf(shape);
  player.PutMovie(L"file:///C:/a%20b.swf", 1000);
  ASSERT_EQ(player.Load(), swf::MovieLoad::kPlaying);
  EXPECT_EQ(player.Movie(), L"file:///C:/a%20b.swf");
  EXPECT_EQ(player.TotalFrames(), 30);
  EXPECT_EQ(player.FrameNum(1000), 0);
  EXPECT_EQ(player.FrameNum(2000), 15);
  EXPECT_EQ(player.FrameNum(3000), 0);  // second pass
  player.Rewind(3500);
  EXPECT_EQ(player.FrameNum(4000), 0);
  player.Play(4000);
  EXPECT_EQ(player.FrameNum(4200), 3);
  // Putting the same name again reloads it from the first frame.
  player.PutMovie(L"file:///C:/a%20b.swf", 5000);
  EXPECT_EQ(player.FrameNum(5000), 0);
  // A failed load leaves no frame of the movie before.
  player.PutMovie(L"missing.swf", 6000);
  EXPECT_LT(player.FrameNum(6000), 0);
}

TEST_F(SwfPlayerTest, BackgroundColourOfThePutOrTheMovie) {
  swftest::MovieSpec red, plain;
  red.backgroundRgb = 0xFF0000;
  files[L"red.swf"] = swftest::MakeSwf(red);
  files[L"plain.swf"] = swftest::MakeSwf(plain);

  EXPECT_EQ(player.BackgroundColor(), -1);
  EXPECT_EQ(player.StageRgb(), swf::SwfPlayer::kDefaultStageRgb);
  player.PutMovie(L"plain.swf", 0);
  EXPECT_EQ(player.StageRgb(), swf::SwfPlayer::kDefaultStageRgb);
  player.PutMovie(L"red.swf", 0);  // its first frame sets its own colour
  EXPECT_EQ(player.BackgroundColor(), 0xFF0000);

  // The host's colour wins over the movie's, before and after a load.
  player.PutBackgroundColor(0x0000FF);
  EXPECT_EQ(player.StageRgb(), 0x0000FFu);
  player.PutMovie(L"red.swf", 0);
  EXPECT_EQ(player.BackgroundColor(), 0x0000FF);
  player.PutMovie(L"missing.swf", 0);
  EXPECT_EQ(player.StageRgb(), 0x0000FFu);
  player.PutBackgroundColor(-1);  // none: the movie's own again
  player.PutMovie(L"red.swf", 0);
  EXPECT_EQ(player.StageRgb(), 0xFF0000u);
  player.PutMovie(L"plain.swf", 0);
  EXPECT_EQ(player.StageRgb(), swf::SwfPlayer::kDefaultStageRgb);
  player.PutBackgroundColor(0x7F123456);  // only the colour bytes count
  EXPECT_EQ(player.BackgroundColor(), 0x123456);
}

// A stand-in for the built-in player's movie: a root timeline of `frames`
// frames that loops while it plays.
class FakeContent : public swf::MovieContent {
 public:
  FakeContent(int32_t frames, int* advances, int* muted) : frames_(frames), advances_(advances), muted_(muted) {}
  void Advance() override {
    ++*advances_;
    if (frame_ < 0) frame_ = 0;
    else if (playing_) frame_ = (frame_ + 1) % frames_;
  }
  int32_t Frame() const override { return frame_; }
  bool Playing() const override { return playing_; }
  void Play() override { playing_ = true; }
  void Stop() override { playing_ = false; }
  void GotoFrame(int32_t frame, bool play) override {
    frame_ = frame;
    playing_ = play;
  }
  void SetDisplay(int32_t, int32_t, int32_t, int32_t) override {}
  bool Draw(uint8_t*, int32_t, int32_t, int32_t, bool) override { return false; }
  void SetMuted(bool muted) override { *muted_ = muted ? 1 : 0; }

 private:
  int32_t frames_;
  int* advances_;
  int* muted_;
  int32_t frame_ = -1;
  bool playing_ = true;
};

class SwfPlayerContentTest : public SwfPlayerTest {
 protected:
  SwfPlayerContentTest()
      : playerWithContent(
            [this](const std::wstring& path) { return Open(path); },
            [this](const std::wstring& path) -> std::unique_ptr<swf::MovieContent> {
              if (path == L"broken.swf") return nullptr;
              return std::make_unique<FakeContent>(10, &advances, &muted);
            }) {
    swftest::MovieSpec tenFrames;  // at 12 a second
    files[L"m.swf"] = swftest::MakeSwf(tenFrames);
    files[L"broken.swf"] = swftest::MakeSwf(tenFrames);
  }
  std::unique_ptr<swf::ByteSource> Open(const std::wstring& path) {
    auto found = files.find(path);
    if (found == files.end()) return nullptr;
    return std::make_unique<swf::MemorySource>(
        reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size());
  }
  int advances = 0;
  int muted = -1;  // what the movie heard last; -1: nothing
  swf::SwfPlayer playerWithContent;
};

// Frames come from the movie's own timeline, moved on by the periods that
// have passed; a late host catches up a few frames and drops the rest.
TEST_F(SwfPlayerContentTest, TheMovieFollowsTheClock) {
  swf::SwfPlayer& p = playerWithContent;
  p.PutMovie(L"m.swf", 1000);
  ASSERT_NE(p.Content(), nullptr);
  EXPECT_EQ(advances, 1) << "the first frame shows at once";
  EXPECT_EQ(p.FrameNum(1000), 0);
  EXPECT_FALSE(p.Tick(1050));
  EXPECT_EQ(p.MillisecondsToNextFrame(1050), 34);  // 1/12 s is 83.3 ms
  EXPECT_TRUE(p.Tick(1084));
  EXPECT_EQ(p.FrameNum(1084), 1);
  EXPECT_TRUE(p.Tick(1250));  // two periods later
  EXPECT_EQ(p.FrameNum(1250), 3);
  EXPECT_TRUE(p.Tick(3000));  // 21 periods since the start, 18 due: four played
  EXPECT_EQ(advances, 1 + 3 + 4);
  EXPECT_FALSE(p.Tick(3000));
  EXPECT_EQ(p.FrameNum(3000), 7);

  // The root stands still but the movie goes on (sprites and scripts).
  p.Stop(3000);
  EXPECT_FALSE(p.Playing(3000));
  EXPECT_TRUE(p.Tick(3100));
  EXPECT_EQ(p.FrameNum(3100), 7);
  EXPECT_GT(p.MillisecondsToNextFrame(3100), 0);
  p.Rewind(3100);
  EXPECT_EQ(p.FrameNum(3100), 0);
  EXPECT_FALSE(p.Playing(3100));
  p.Play(3100);
  EXPECT_TRUE(p.Playing(3100));
  p.PutFrameNum(42, 3100);  // clamped to the last frame
  EXPECT_EQ(p.FrameNum(3100), 9);
}

TEST_F(SwfPlayerContentTest, AMovieThatDoesNotLoopStopsOnItsLastFrame) {
  swf::SwfPlayer& p = playerWithContent;
  p.PutMovie(L"m.swf", 0);
  p.PutLoop(false, 0);
  for (int64_t t = 0; t <= 2000; t += 50) p.Tick(t);
  EXPECT_EQ(p.FrameNum(2000), 9);
  EXPECT_FALSE(p.Playing(2000));
}

TEST_F(SwfPlayerContentTest, AMovieThePlayerCannotReadShowsNoFrame) {
  swf::SwfPlayer& p = playerWithContent;
  p.PutMovie(L"broken.swf", 0);
  EXPECT_EQ(p.Load(), swf::MovieLoad::kNotReadable);
  EXPECT_EQ(p.Content(), nullptr);
  EXPECT_LT(p.FrameNum(5000), 0);
  EXPECT_FALSE(p.Tick(5000));
  p.PutMovie(L"m.swf", 0);
  EXPECT_NE(p.Content(), nullptr);
  p.PutMovie(L"missing.swf", 0);  // the movie before goes with a new put
  EXPECT_EQ(p.Content(), nullptr);
}

// The saver's FlashMute reaches each movie as it arrives, and a change
// reaches the movie that plays.
TEST_F(SwfPlayerContentTest, MuteReachesEveryMovie) {
  swf::SwfPlayer& p = playerWithContent;
  p.muted = true;
  p.PutMovie(L"m.swf", 0);
  EXPECT_EQ(muted, 1);
  muted = -1;
  p.PutMovie(L"m.swf", 100);
  EXPECT_EQ(muted, 1) << "the next movie is silent too";
  p.muted = false;
  p.ApplyDisplay();
  EXPECT_EQ(muted, 0);
}

}  // namespace
