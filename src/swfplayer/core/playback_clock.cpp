#include "swfplayer/core/playback_clock.h"

#include <algorithm>

namespace swf {
namespace {
// Frames at rate r (8.8 fixed point) after t ms: t * r / 256000. A 64-bit
// product holds centuries of play at the highest rate.
constexpr int64_t kFixedMillis = 256 * 1000;
// Nobody watches a screen saver for more than a few years; clamping keeps the
// arithmetic far from overflow whatever the caller's clock does.
constexpr int64_t kMaxElapsed = int64_t{1} << 40;
}  // namespace

int64_t FramesDue(int64_t start, int64_t now, uint16_t frameRate) {
  const int64_t elapsed = std::clamp<int64_t>(now - start, 0, kMaxElapsed);
  return elapsed * frameRate / kFixedMillis;
}

int64_t MillisecondsToFrameDue(int64_t start, int64_t now, uint16_t frameRate) {
  if (frameRate == 0) return -1;
  const int64_t elapsed = std::clamp<int64_t>(now - start, 0, kMaxElapsed);
  const int64_t next = FramesDue(start, now, frameRate) + 1;
  // The first millisecond at which next * 256000 <= elapsed * rate.
  const int64_t at = (next * kFixedMillis + frameRate - 1) / frameRate;
  return std::max<int64_t>(at - elapsed, 1);
}

void PlaybackClock::Start(int32_t frameCount, uint16_t frameRate, int64_t now) {
  if (frameCount <= 0) {
    Clear();
    return;
  }
  frameCount_ = frameCount;
  frameRate_ = frameRate;
  playing_ = true;
  anchorTime_ = now;
  anchorFrame_ = 0;
}

void PlaybackClock::Clear() { *this = PlaybackClock{}; }

int64_t PlaybackClock::FramesPlayed(int64_t now) const {
  return playing_ ? FramesDue(anchorTime_, now, frameRate_) : 0;
}

int32_t PlaybackClock::Frame(int64_t now) const {
  if (!HasMovie()) return -1;
  const int64_t frame = anchorFrame_ + FramesPlayed(now);
  if (loop_) return static_cast<int32_t>(frame % frameCount_);
  return static_cast<int32_t>(std::min<int64_t>(frame, frameCount_ - 1));
}

bool PlaybackClock::Playing(int64_t now) const {
  if (!HasMovie() || !playing_ || frameRate_ == 0) return false;
  return loop_ || anchorFrame_ + FramesPlayed(now) < frameCount_ - 1;
}

void PlaybackClock::Anchor(int64_t now) {
  anchorFrame_ = std::max(Frame(now), 0);
  anchorTime_ = now;
}

void PlaybackClock::Play(int64_t now) {
  if (!HasMovie() || playing_) return;
  Anchor(now);
  playing_ = true;
}

void PlaybackClock::Stop(int64_t now) {
  if (!HasMovie()) return;
  Anchor(now);
  playing_ = false;
}

void PlaybackClock::Rewind(int64_t now) {
  GotoFrame(0, now);
  playing_ = false;
}

void PlaybackClock::GotoFrame(int32_t frame, int64_t now) {
  if (!HasMovie()) return;
  anchorFrame_ = std::clamp(frame, 0, frameCount_ - 1);
  anchorTime_ = now;
}

void PlaybackClock::SetLoop(bool loop, int64_t now) {
  if (loop == loop_) return;
  Anchor(now);
  loop_ = loop;
}

int64_t PlaybackClock::MillisecondsToNextFrame(int64_t now) const {
  if (!Playing(now)) return -1;
  return MillisecondsToFrameDue(anchorTime_, now, frameRate_);
}

}  // namespace swf

