/*
 * Keeps the per-tick counters that decide when the show moves on. Ticks without a readable frame
 * are measured against the download time. Ticks without a new highest frame are measured against
 * the limit that StallLimitSeconds picks. ResetMovieProgress clears both counters for each new
 * movie.
 */
#include "show/movie_progress.h"

#include <cstdint>
#include <limits>


namespace {

// Ten ticks a second; computed wide so that huge settings never overflow.
bool PastLimit(int32_t ticks, int32_t seconds) {
  return static_cast<int64_t>(ticks) > 10 * static_cast<int64_t>(seconds);
}

int32_t OneMore(int32_t ticks) {
  return ticks == std::numeric_limits<int32_t>::max() ? ticks : ticks + 1;
}

bool NoFrameTick(TMovieProgress& progress, int32_t flashDownloadTime) {
  progress.WaitingForFrame = true;
  progress.StallTicks = OneMore(progress.StallTicks);
  return PastLimit(progress.StallTicks, flashDownloadTime);
}

}  // namespace

int32_t StallLimitSeconds(std::string_view currentMovie, int32_t flashStopTime,
                          int32_t flashDownloadTime) {
  return currentMovie.find("://") != std::string_view::npos ? flashDownloadTime : flashStopTime;
}

void ResetMovieProgress(TMovieProgress& progress) {
  progress.StallTicks = 0;
  progress.HighestFrame = 0;
}

bool MovieProgressTick(TMovieProgress& progress, std::optional<int32_t> frame,
                       int32_t limitSeconds, int32_t flashDownloadTime,
                       const std::function<std::optional<int32_t>()>& totalFrames) {
  if (!frame || *frame < 0) return NoFrameTick(progress, flashDownloadTime);
  const int32_t f = *frame;

  TMovieProgress next = progress;
  // The count restarts on the first frame after a wait or on a new highest frame; a repeated or
  // earlier frame adds one tick.
  next.StallTicks = (progress.WaitingForFrame || f > progress.HighestFrame) ? 0
                                                                           : OneMore(progress.StallTicks);
  next.WaitingForFrame = false;
  if (f > next.HighestFrame) next.HighestFrame = f;

  // For example, a limit of 5 seconds is 50 ticks, so the 51st tick without a new highest frame
  // moves on and clears the count.
  if (PastLimit(next.StallTicks, limitSeconds)) {
    next.StallTicks = 0;
    progress = next;
    return true;
  }
  const std::optional<int32_t> total = totalFrames ? totalFrames() : std::nullopt;
  if (!total) return NoFrameTick(progress, flashDownloadTime);
  progress = next;
  // Frames count from 0: with 100 frames, frame 100 is past the end.
  return static_cast<int64_t>(f) > static_cast<int64_t>(*total) - 1;
}
