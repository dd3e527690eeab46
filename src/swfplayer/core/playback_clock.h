// Which frame a movie shows, from the time that has passed at its frame rate.
// Nothing advances it: the frame is worked out whenever someone asks, so a
// late timer or a busy container never makes the movie run slow or skip.
// Times are milliseconds of any monotonic clock.
#pragma once

#include <cstdint>

namespace swf {

// Whole frame periods at frameRate (8.8 fixed point frames per second) from
// start to now; 0 before start or at rate 0. The one place frames due are
// worked out, for the clock and for the built-in player's timeline alike.
int64_t FramesDue(int64_t start, int64_t now, uint16_t frameRate);
// Milliseconds from now until the next frame falls due (at least 1); -1 at
// rate 0.
int64_t MillisecondsToFrameDue(int64_t start, int64_t now, uint16_t frameRate);

class PlaybackClock {
 public:
  // A movie of frameCount frames at frameRate (8.8 fixed point) frames per
  // second, playing from its first frame.
  void Start(int32_t frameCount, uint16_t frameRate, int64_t now);
  // No movie: no frame.
  void Clear();

  bool HasMovie() const { return frameCount_ > 0; }
  // The frame on show, counted from 0; -1 without a movie.
  int32_t Frame(int64_t now) const;
  bool Playing(int64_t now) const;
  int32_t FrameCount() const { return frameCount_; }

  void Play(int64_t now);
  void Stop(int64_t now);
  // Back to the first frame, standing still until Play.
  void Rewind(int64_t now);
  void GotoFrame(int32_t frame, int64_t now);
  // Looping movies start over after their last frame; others stop on it.
  void SetLoop(bool loop, int64_t now);
  bool Loop() const { return loop_; }

  // How long until the frame changes; -1 when it will not change by itself.
  int64_t MillisecondsToNextFrame(int64_t now) const;

 private:
  int64_t FramesPlayed(int64_t now) const;  // since the anchor, unbounded
  void Anchor(int64_t now);

  int32_t frameCount_ = 0;
  uint16_t frameRate_ = 0;
  bool loop_ = true;
  bool playing_ = false;
  int64_t anchorTime_ = 0;
  int32_t anchorFrame_ = 0;
};

}  // namespace swf
