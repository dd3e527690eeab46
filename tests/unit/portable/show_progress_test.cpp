/*
 * Tests MovieProgressTick, which runs once per tick with the current frame number (or none when it
 * can't be read) and decides when a playing movie has stalled and must be replaced. TMovieProgress
 * keeps the highest frame seen, a count of ticks without a new highest frame, and whether it still
 * waits for a first frame. ResetMovieProgress starts that state over for the next movie. A stall
 * before any frame is held against the download limit and a stall after it against the play limit,
 * each needing more than ten times that limit in ticks. StallLimitSeconds picks between two limits
 * by the movie's name.
 */
#include "show/movie_progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

namespace {

constexpr std::optional<int32_t> kNoFrame = std::nullopt;
// Because INT32_MIN is taken as the marker, the most negative frame count tested is INT32_MIN + 1.
constexpr int32_t kUnreadable = INT32_MIN;  // marks a TotalFrames read that fails

// Runs the ticks as the show does (the progress starts over at each new movie)
// and returns the ticks, counted from 0, that asked for the next movie.
std::vector<int> ReplacementTicks(const std::vector<std::optional<int32_t>>& frames,
                                  int32_t limitSeconds, int32_t downloadSeconds,
                                  int32_t totalFrames) {
  TMovieProgress progress;
  std::vector<int> ticks;
  for (size_t i = 0; i < frames.size(); ++i) {
    // The frame-count reader is called from inside the tick and returns nothing when the case asks
    // for kUnreadable.
    const bool next = MovieProgressTick(progress, frames[i], limitSeconds, downloadSeconds,
                                        [&]() -> std::optional<int32_t> {
                                          if (totalFrames == kUnreadable) return std::nullopt;
                                          return totalFrames;
                                        });
    if (next) {
      ticks.push_back(static_cast<int>(i));
      // Resetting after each replacement makes a long run's second replacement count from zero, as
      // a new movie would.
      ResetMovieProgress(progress);
    }
  }
  return ticks;
}

std::vector<std::optional<int32_t>> Repeat(std::optional<int32_t> frame, int count) {
  return std::vector<std::optional<int32_t>>(static_cast<size_t>(count), frame);
}

std::vector<std::optional<int32_t>> Concat(std::vector<std::optional<int32_t>> a,
                                           const std::vector<std::optional<int32_t>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ShowProgress, ReplacementRules) {
  const auto frames0to4 = std::vector<std::optional<int32_t>>{-1, 0, 1, 2, 3, 4};
  struct Case {
    const char* name;
    std::vector<std::optional<int32_t>> frames;
    int32_t limit;
    int32_t download;
    int32_t total;
    std::vector<int> expected;
  } cases[] = {
      {"never a frame: after more than 10 x download ticks", Repeat(-1, 45), 1, 2, 10, {20, 41}},
      {"unreadable frame number counts as no frame", Repeat(kNoFrame, 25), 1, 2, 10, {20}},
      {"stops on its last frame: more than 10 x limit ticks later",
       Concat(frames0to4, Repeat(4, 20)), 1, 5, 100, {16}},
      {"looping movie: the limit runs from its second pass",
       {-1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0}, 1, 5, 3, {14}},
      {"frame past the last one", {-1, 0, 1, 2, 3}, 5, 5, 3, {4}},
      {"frame equal to the last index plays on", {-1, 0, 1, 2}, 5, 5, 3, {}},
      {"stop time 0: the first tick without a new highest frame", {-1, 0, 1, 1}, 0, 5, 10, {3}},
      {"stop time 0 counts frame 0 after loading as new", {-1, 0}, 0, 5, 10, {}},
      {"negative stop time: the first tick with a frame", {-1, -1, 0}, -1, 5, 10, {2}},
      {"a frame after loading starts the count over", Concat(Repeat(-1, 15), Repeat(0, 12)), 1,
       2, 10, {26}},
      {"unreadable frame count counts as no frame", Repeat(5, 12), 100, 1, kUnreadable, {10}},
      {"huge limits never overflow", Repeat(3, 30), INT32_MAX, INT32_MAX, INT32_MAX, {}},
      {"most negative limit replaces at once", {-1, 0}, INT32_MIN, 5, 10, {1}},
      {"most negative frame count", {-1, 0}, 5, 5, INT32_MIN + 1, {1}},
  };
  // Take limit 1 and total 100, with frames -1, 0 to 4 and then twenty 4s. The highest frame
  // arrives at tick 5. Ticks 6 to 16 bring the stall count to 11, more than 10 x 1, so tick 16
  // asks for the next movie. With no frame and download 2, ticks 0 to 20 make 21 stalled ticks,
  // and the next movie then needs 21 more, reaching tick 41.
  for (const Case& c : cases) {
    EXPECT_EQ(ReplacementTicks(c.frames, c.limit, c.download, c.total), c.expected) << c.name;
  }
}

TEST(ShowProgress, StateAfterTicks) {
  TMovieProgress progress;
  auto total = []() -> std::optional<int32_t> { return 100; };
  EXPECT_FALSE(MovieProgressTick(progress, -1, 5, 5, total));
  EXPECT_TRUE(progress.WaitingForFrame);
  EXPECT_EQ(progress.StallTicks, 1);
  EXPECT_FALSE(MovieProgressTick(progress, 7, 5, 5, total));
  EXPECT_FALSE(progress.WaitingForFrame);
  EXPECT_EQ(progress.HighestFrame, 7);
  EXPECT_EQ(progress.StallTicks, 0);
  EXPECT_FALSE(MovieProgressTick(progress, 3, 5, 5, total));
  EXPECT_EQ(progress.HighestFrame, 7);
  EXPECT_EQ(progress.StallTicks, 1);

  // A failed frame-count read leaves the frame state as the last good tick set it.
  EXPECT_FALSE(MovieProgressTick(progress, 9, 5, 5, [] { return std::optional<int32_t>(); }));
  EXPECT_EQ(progress.HighestFrame, 7);
  EXPECT_EQ(progress.StallTicks, 2);
  // WaitingForFrame set again matches the case where an unreadable count is judged as no frame,
  // while HighestFrame keeps its 7.
  EXPECT_TRUE(progress.WaitingForFrame);

  ResetMovieProgress(progress);
  EXPECT_EQ(progress.HighestFrame, 0);
  EXPECT_EQ(progress.StallTicks, 0);
}

TEST(ShowProgress, StallLimitOfWebAndLocalMovies) {
  struct {
    const char* movie;
    int32_t expected;
  } cases[] = {
      {"C:\\Movies\\a.swf", 10},
      {"http://example.com/a.swf", 20},
      {"a://b", 20},
      {"C:\\odd:/name.swf", 10},
      {"", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(StallLimitSeconds(c.movie, 10, 20), c.expected) << c.movie;
}

}  // namespace
