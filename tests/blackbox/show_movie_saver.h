// A saver with movies beside it and the SWF player control's call trace
// switched on, for the show's black-box tests.
#pragma once

#include <string>
#include <vector>

#include "harness.h"
#include "show_support.h"

namespace bb {

class MovieSaver {
 public:
  MovieSaver();
  std::string Add(const std::string& name, const std::string& content) const {
    return saver_.AddFile(name, content);
  }
  void Write(const KeyValues& set, const std::vector<std::string>& movies) const {
    saver_.WriteSettings(ShowSettings(set, movies));
  }
  const InstalledSaver& Saver() const { return saver_; }
  std::vector<std::string> Trace() const;
  // The movies given to the control, in order.
  std::vector<std::string> Puts() const;
  bool WaitForPuts(size_t count, DWORD ms) const;

 private:
  InstalledSaver saver_;
  EnvironmentValue trace_;
};

// Frame reads (ticks) between the put of movie and the next put of any movie;
// -1 when either is missing.
int TicksOf(const std::vector<std::string>& trace, const std::string& movie);

std::string FileNamePart(const std::string& path);
std::vector<std::string> FileNameParts(const std::vector<std::string>& paths);

// 4 frames at 20 a second: a stop time of 0 replaces it as soon as it loops.
std::string ShortMovie();

}  // namespace bb
