#include "show_movie_saver.h"

#include <algorithm>

namespace bb {

MovieSaver::MovieSaver() : trace_("FLASHSAVER_SWF_TRACE", saver_.Folder() + "trace.txt") {}

std::vector<std::string> MovieSaver::Trace() const { return ReadLines(saver_.Folder() + "trace.txt"); }

std::vector<std::string> MovieSaver::Puts() const {
  std::vector<std::string> movies;
  for (const std::string& line : Trace()) {
    if (line.rfind("put Movie ", 0) == 0) movies.push_back(line.substr(10));
  }
  return movies;
}

bool MovieSaver::WaitForPuts(size_t count, DWORD ms) const {
  return WaitUntil([&] { return Puts().size() >= count; }, ms, 50);
}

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

std::string FileNamePart(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

std::vector<std::string> FileNameParts(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& p : paths) names.push_back(FileNamePart(p));
  return names;
}

std::string ShortMovie() { return MakeSwf(0x336699, 20, 4); }

}  // namespace bb
