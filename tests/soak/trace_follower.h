// Follows the player control's call trace as the show appends to it: the
// movies put so far, and the ticks (frame number reads) and milliseconds
// between one put and the next. Reads only what was added since the last
// look, so that a trace of a long run costs no more at its end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace soak {

struct Replacement {
  std::string movie;
  int ticks = 0;       // frame number reads while it was the movie
  ULONGLONG ms = 0;    // from its put to the next put, as first seen here
};

class TraceFollower {
 public:
  explicit TraceFollower(std::string path) : path_(std::move(path)) {}

  // Reads the lines added since the last call; answers the puts counted.
  size_t Poll();
  size_t Puts() const { return puts_; }
  // The movie of the last put.
  const std::string& Current() const { return current_.movie; }
  // The slowest replacement so far, in milliseconds and in ticks.
  const Replacement& SlowestMs() const { return slowestMs_; }
  const Replacement& MostTicks() const { return mostTicks_; }

 private:
  void Line(const std::string& line);

  std::string path_;
  uint64_t offset_ = 0;
  std::string partial_;
  size_t puts_ = 0;
  Replacement current_;
  ULONGLONG currentStart_ = 0;
  Replacement slowestMs_;
  Replacement mostTicks_;
};

}  // namespace soak
