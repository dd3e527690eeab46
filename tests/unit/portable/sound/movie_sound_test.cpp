// The sound sink on a real Movie: StartSound and stream blocks from the
// timeline, the virtual clock's mix per frame, gotos, loops and stops.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "player/characters.h"
#include "player/movie.h"
#include "player/sound/movie_sound.h"

namespace {

using player::Movie;
using player::SoundCommand;
using sound::Mixer;
using sound::MovieSound;

// At 4410 output frames per movie frame, each frame's stream block and each virtual-clock period
// are the same length.
constexpr int kPeriod = 4410;  // 10 frames a second

// Little-endian 16-bit samples, low byte first, all set to value.
std::vector<uint8_t> Constant16(int16_t value, size_t count) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  return bytes;
}

SoundCommand StreamHead() {
  auto head = std::make_shared<swf::SoundStreamHead>();
  head->format = 3;
  head->streamRate = 3;
  head->stream16Bit = true;
  // There is one block per frame of exactly one period's samples, so each period holds its own
  // frame's block and nothing more.
  head->samplesPerBlock = kPeriod;
  return {uint16_t(swf::TagCode::kSoundStreamHead2), head};
}

SoundCommand Block(int16_t value) {
  auto block = std::make_shared<swf::SoundStreamBlock>();
  block->data = Constant16(value, kPeriod);
  return {uint16_t(swf::TagCode::kSoundStreamBlock), block};
}

SoundCommand Start(uint16_t id, bool stop = false) {
  auto start = std::make_shared<swf::StartSound>();
  start->soundId = id;
  start->info.syncStop = stop;
  return {uint16_t(swf::TagCode::kStartSound), start};
}

// A root of `frames` frames, each a stream block of 100 times its number;
// sound 5 (1000 for 100 samples) starts in frame 2.
struct Fixture {
  Mixer mixer;
  MovieSound sink{mixer};
  Movie movie;
  std::vector<int16_t> heard;

  explicit Fixture(int frames) {
    // 10 << 8 sets the whole-number byte of an 8.8 fixed-point rate, giving the ten frames a
    // second that kPeriod assumes.
    movie.SetFrameRate(10 << 8);
    movie.SetSoundSink(&sink);
    // The virtual clock hands over n interleaved stereo frames at a time, so 2 * n values are
    // appended.
    sink.SetClockOutput([this](const int16_t* s, size_t n) { heard.insert(heard.end(), s, s + 2 * n); });
    auto define = std::make_shared<swf::DefineSound>();
    define->soundId = 5;
    define->format = 3;
    define->rate = 3;
    define->is16Bit = true;
    define->sampleCount = 100;
    define->data = Constant16(1000, 100);
    auto character = std::make_shared<player::SoundCharacter>();
    character->id = 5;
    character->sound = define;
    movie.GetDictionary().Add(character);
    auto root = std::make_shared<player::SpriteCharacter>();
    root->timeline.frames.resize(frames);
    root->timeline.frames[0].sounds.push_back(StreamHead());
    for (int f = 0; f < frames; ++f) root->timeline.frames[f].sounds.push_back(Block(int16_t(100 * (f + 1))));
    // With a single frame there is no frame 2, so the event sound is left out.
    if (frames > 1) root->timeline.frames[1].sounds.push_back(Start(5));
    movie.SetRootTimeline(root);
    sink.MovieLoaded(movie);
  }

  // The left sample of each period's middle, and of its first sample.
  int Middle(int period) const { return heard[2 * (period * kPeriod + kPeriod / 2)]; }
  // Because heard is interleaved, index 2 * frame picks the left sample.
  int First(int period) const { return heard[2 * (period * kPeriod)]; }
};

TEST(SoundMovie, EachFramePeriodCarriesItsSound) {
  Fixture f(6);
  for (int i = 0; i < 6; ++i) f.movie.Advance();
  f.sink.FlushClock();
  // Six advances, once flushed, give exactly six periods of output, one per frame.
  ASSERT_EQ(f.heard.size(), size_t(2 * 6 * kPeriod));
  for (int period = 0; period < 6; ++period) EXPECT_EQ(f.Middle(period), 100 * (period + 1)) << period;
  EXPECT_EQ(f.First(1), 200 + 1000) << "the event sound starts with its frame";
  EXPECT_EQ(f.heard[2 * (kPeriod + 100)], 200) << "and lasts its 100 samples";
}

TEST(SoundMovie, LoopingTimelineKeepsItsStream) {
  Fixture f(3);
  for (int i = 0; i < 7; ++i) f.movie.Advance();
  f.sink.FlushClock();
  const int expected[] = {100, 200, 300, 100, 200, 300, 100};
  for (int period = 0; period < 7; ++period) {
    EXPECT_EQ(f.Middle(period), expected[period]) << period;
    // Frame 2 is entered again on each loop, so its event sound restarts with it: 200 + 1000 in
    // periods 1 and 4.
    EXPECT_EQ(f.First(period), expected[period] + (expected[period] == 200 ? 1000 : 0)) << period;
  }
}

TEST(SoundMovie, GotoRestartsTheStreamAtItsFrame) {
  Fixture f(8);
  for (int i = 0; i < 4; ++i) f.movie.Advance();  // frames 1 to 4; lookahead holds up to 6
  // A goto made in frame 4 (by its script, or the host before the next
  // frame): what sounds in frame 4's period is frame 7, then frame 8.
  f.movie.GotoFrame(f.movie.Root(), 7, true);
  f.movie.Advance();
  f.sink.FlushClock();
  // Period 2 is still frame 3, but period 3 holds frame 7 instead of frame 4, so none of the
  // blocks queued ahead for frames 4 to 6 is heard.
  EXPECT_EQ(f.Middle(2), 300);
  EXPECT_EQ(f.Middle(3), 700);
  EXPECT_EQ(f.Middle(4), 800);
}

TEST(SoundMovie, StopEndsTheStreamButNotEventSounds) {
  Fixture f(6);
  f.movie.Advance();
  f.movie.Advance();  // frame 2 starts the event sound
  f.movie.Stop(f.movie.Root());  // stop() in frame 2
  f.movie.Advance();
  f.sink.FlushClock();
  EXPECT_EQ(f.Middle(0), 100);
  EXPECT_EQ(f.First(1), 1000) << "the event sound plays on";
  EXPECT_EQ(f.Middle(1), 0) << "the stream stopped with its timeline";
  EXPECT_EQ(f.Middle(2), 0);
}

TEST(SoundMovie, LatePictureDropsFramesToCatchUp) {
  Fixture f(10);
  f.movie.Advance();  // frame 1 entered; its block and two ahead are queued
  EXPECT_EQ(f.sink.FramesBehindStream(f.movie.Root()), 0);
  // The output plays on while the picture is stuck on frame 1.
  std::vector<int16_t> out(2 * (2 * kPeriod + 10));
  // The mixer is rendered directly, as the device output would be, while the movie is not
  // advanced: two periods and 10 frames played put the stream two frames past the picture.
  f.mixer.Render(out.data(), 2 * kPeriod + 10);
  EXPECT_EQ(f.sink.FramesBehindStream(f.movie.Root()), 2);
}

TEST(SoundMovie, RewindStopsEverySound) {
  Fixture f(6);
  f.movie.Advance();
  f.movie.Advance();
  f.movie.Rewind();
  f.sink.FlushClock();
  std::vector<int16_t> out(200);
  // This renders the mixer itself after the flush, so it shows that no stream or event voice
  // outlived the rewind.
  f.mixer.Render(out.data(), 100);
  for (int16_t s : out) ASSERT_EQ(s, 0);
}

TEST(SoundMovie, ButtonSoundsPlayThroughTheSink) {
  Fixture f(2);
  player::SoundSink& sink = f.sink;
  swf::SoundInfo info;
  info.hasLoops = true;
  info.loopCount = 2;
  sink.ButtonSound(f.movie, 0, info);
  sink.ButtonSound(f.movie, 77, info);
  // Ids 0 and 77 start nothing; only sound 5 plays, and its loop count of 2 makes 200 samples, so
  // sample 150 falls in the second pass and 250 is silent.
  sink.ButtonSound(f.movie, 5, info);
  std::vector<int16_t> out(2 * 300);
  f.mixer.Render(out.data(), 300);
  EXPECT_EQ(out[2 * 150], 1000) << "looped once more";
  EXPECT_EQ(out[2 * 250], 0);
}

// A button whose four state changes each have a sound of their own level.
TEST(SoundMovie, AButtonChangePlaysTheSoundOfThatChange) {
  const struct {
    player::ButtonTransition transition;
    int level;
  } cases[] = {{player::ButtonTransition::kRollOut, 100},  {player::ButtonTransition::kRollOver, 200},
               {player::ButtonTransition::kPress, 300},    {player::ButtonTransition::kRelease, 400},
               {player::ButtonTransition::kDragOut, 0},    {player::ButtonTransition::kDragOver, 0},
               {player::ButtonTransition::kReleaseOutside, 0}};
  for (const auto& c : cases) {
    Fixture f(2);
    auto sounds = std::make_shared<swf::DefineButtonSound>();
    // Sounds 20 to 23 hold levels 100 to 400 and fill soundId in order, so roll out, roll over,
    // press and release pick them in that order, while the drag and release-outside changes play
    // nothing.
    for (uint16_t i = 0; i < 4; ++i) {
      auto define = std::make_shared<swf::DefineSound>();
      define->soundId = uint16_t(20 + i);
      define->format = 3;
      define->rate = 3;
      define->is16Bit = true;
      define->sampleCount = 10;
      define->data = Constant16(int16_t(100 * (i + 1)), 10);
      auto character = std::make_shared<player::SoundCharacter>();
      character->id = define->soundId;
      character->sound = define;
      f.movie.GetDictionary().Add(character);
      sounds->soundId[i] = define->soundId;
    }
    auto button = std::make_shared<player::ButtonCharacter>();
    button->id = 8;
    button->def = std::make_shared<swf::DefineButton>();
    button->sounds = sounds;
    f.movie.GetDictionary().Add(button);
    player::DisplayObject* placed = f.movie.AttachCharacter(f.movie.Root(), 8, "b", 1);
    ASSERT_NE(placed, nullptr);
    // The change plays straight into the mixer, so rendering 5 frames without advancing the movie
    // shows its level at once.
    f.movie.ButtonChanged(*placed, c.transition);
    std::vector<int16_t> out(2 * 5);
    f.mixer.Render(out.data(), 5);
    EXPECT_EQ(out[0], c.level) << int(c.transition);
  }
}

TEST(SoundMovie, UnknownAndWrongSoundIdsPlayNothing) {
  Fixture f(2);
  EXPECT_EQ(f.sink.SoundById(f.movie, 77), 0);
  auto shape = std::make_shared<player::Character>(player::CharacterKind::kShape);
  shape->id = 9;
  f.movie.GetDictionary().Add(shape);
  // A character that is not a sound gives 0, the same as an unknown id.
  EXPECT_EQ(f.sink.SoundById(f.movie, 9), 0);
  EXPECT_NE(f.sink.SoundById(f.movie, 5), 0);
  EXPECT_EQ(f.sink.SoundById(f.movie, 5), f.sink.SoundById(f.movie, 5)) << "defined once";
  EXPECT_EQ(f.sink.SoundByName(f.movie, "nothing"), 0);
  f.movie.GetDictionary().Export("Loop", 5);
  // The export is named Loop but looked up as loop, so names match without regard to case.
  EXPECT_EQ(f.sink.SoundByName(f.movie, "loop"), f.sink.SoundById(f.movie, 5));
}

}  // namespace
