// How the show judges the movie that plays, one timer tick (100 ms) at a time:
// a movie is replaced when it never shows a frame, when it stops reaching new
// frames, or when it runs past its last frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

struct TMovieProgress {
  int32_t HighestFrame = 0;
  int32_t StallTicks = 0;
  bool WaitingForFrame = false;
};

// The ticks a movie may go on without a new highest frame are counted in
// seconds: web movies get the download time, local ones the stop time.
int32_t StallLimitSeconds(std::string_view currentMovie, int32_t flashStopTime,
                          int32_t flashDownloadTime);

// Called after each new movie is given to the control.
void ResetMovieProgress(TMovieProgress& progress);

// One running tick. frame is the control's frame number, or nothing when it
// could not be read; totalFrames is asked only when the frame count decides,
// and nothing from it counts like a tick without a frame. Returns true when
// the next movie is due.
bool MovieProgressTick(TMovieProgress& progress, std::optional<int32_t> frame,
                       int32_t limitSeconds, int32_t flashDownloadTime,
                       const std::function<std::optional<int32_t>()>& totalFrames);
