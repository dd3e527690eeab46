#include "show_soak.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_movies.h"
#include "fault_movies.h"
#include "harness.h"
#include "process_figures.h"
#include "show_movie_saver.h"
#include "show_support.h"
#include "trace_follower.h"

namespace soak {
namespace {

// No put for this long: the show hangs.
constexpr DWORD kStallMs = 30000;
// Warm-up: caches, the first of each movie kind, the sound output.
constexpr size_t kWarmUp = 100;
constexpr long kHandleSlack = 2;
constexpr long long kMemorySlack = 1 << 20;

struct Row {
  size_t replacements;
  double seconds;
  ProcessFigures figures;
};

// The list: good movies between broken, huge-declared, script-heavy and
// sound-carrying ones, and an entry whose file is missing. 25 entries, so
// that every sample can be taken at the same place in the list.
std::vector<std::string> AddMovies(const bb::MovieSaver& saver) {
  using namespace faultmovie;
  std::vector<std::string> movies;
  auto add = [&](const std::string& name, const std::string& bytes) { movies.push_back(saver.Add(name, bytes)); };
  add("plain.swf", Plain());
  add("truncated.swf", Truncated());
  add("aurora.swf", demo::AuroraMovie().FinishString('C'));
  add("garbage.swf", Garbage());
  add("snowfall.swf", demo::SnowfallMovie().FinishString('C'));
  add("huge_declared.swf", HugeDeclared());
  add("greeting.swf", demo::GreetingMovie().FinishString('C'));
  add("empty.swf", "");
  add("endless_loop.swf", EndlessLoop());
  add("recursion.swf", UnboundedRecursion());
  add("duplicates.swf", MillionDuplicates());
  add("loads_itself.swf", LoadsItself("loads_itself.swf"));
  add("zip_bomb.swf", ZipBomb(1));
  movies.push_back(saver.Saver().Folder() + "missing.swf");
  for (uint32_t i = 0; movies.size() < 25; ++i) {
    add("plain" + std::to_string(i) + ".swf", Plain(0x103050 + i * 0x0A0A0A));
  }
  return movies;
}

void PrintTable(const std::vector<Row>& rows) {
  std::printf("%12s %8s %8s %12s %12s %5s %5s %10s\n", "replacements", "seconds", "handles", "private KB",
              "working KB", "GDI", "USER", "unix files");
  for (const Row& r : rows) {
    std::printf("%12zu %8.1f %8lu %12llu %12llu %5lu %5lu %10ld\n", r.replacements, r.seconds, r.figures.handles,
                r.figures.privateBytes / 1024, r.figures.workingSet / 1024, r.figures.gdiObjects,
                r.figures.userObjects, r.figures.unixFiles);
  }
}

}  // namespace

int RunShowSoak(const ShowSoakOptions& options) {
  const char* label = options.cover ? "two monitors, cover form" : "one monitor";
  std::printf("soak: the show, %s, %zu replacements\n", label, options.replacements);
  if (options.cover && GetSystemMetrics(SM_CMONITORS) < 2) {
    std::printf("soak: two monitors expected, the system shows %d\n", GetSystemMetrics(SM_CMONITORS));
    return 1;
  }
  bb::MovieSaver saver;
  // Built-in player; a negative stop time replaces a movie at the first tick
  // that reads a frame, a download time of 0 one that shows none at the
  // second: the fastest replacements the tick rules allow.
  const std::vector<std::string> movies = AddMovies(saver);
  saver.Write({{"FlashEngine", "2"},
               {"FlashStopTime", "-1"},
               {"FlashDownloadTime", "0"},
               {"FlashSequence", "0"},
               {"FlashSameMonitor", "1"},
               {"MouseMove", "0"}},
              movies);
  bb::ForegroundWindow front;
  bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
  if (!bb::StartShow(show)) {
    std::printf("soak: the show did not start\n");
    return 1;
  }
  if (options.cover) {
    const bool covered = bb::WaitUntil(
        [&] {
          for (HWND w : show.Windows()) {
            if (bb::ClassName(w) == "TMultiScreenForm") return true;
          }
          return false;
        },
        10000);
    std::printf("soak: cover form %s\n", covered ? "up" : "MISSING");
    if (!covered) return 1;
  }

  TraceFollower trace(saver.Saver().Folder() + "trace.txt");
  ProcessWatch watch(show.Id(), saver.Saver().ScrPath());
  std::vector<Row> rows;
  const ULONGLONG start = GetTickCount64();
  ULONGLONG lastChange = start;
  size_t seen = 0;
  size_t nextSample = options.every;
  bool failed = false;
  while (nextSample <= options.replacements) {
    if (!show.Running()) {
      std::printf("soak: the show ended after %zu replacements (exit code %lu)\n", seen, show.ExitCode());
      failed = true;
      break;
    }
    const size_t now = trace.Poll();
    if (now != seen) {
      seen = now;
      lastChange = GetTickCount64();
    } else if (GetTickCount64() - lastChange > kStallMs) {
      std::printf("soak: no replacement for %lu s after %zu\n", kStallMs / 1000, seen);
      failed = true;
      break;
    }
    // Sampled when the list starts over (every is a multiple of its
    // length), so that each sample finds the show at the same movie and
    // not in the middle of reading a bomb.
    if (seen > nextSample && trace.Current() == movies.front()) {
      rows.push_back({nextSample, (GetTickCount64() - start) / 1000.0, watch.Read()});
      if (!rows.back().figures.ok) std::printf("soak: figures unreadable at %zu\n", nextSample);
      nextSample += options.every;
    }
    Sleep(20);
  }

  // Ended as a user would: a key.
  bb::PressKey(VK_SPACE);
  const bool ended = show.WaitForExit(10000);
  if (!ended) {
    std::printf("soak: the show did not end after a key\n");
    show.Terminate();
    failed = true;
  }
  std::printf("memory from %s\n", watch.MemorySource());
  PrintTable(rows);
  const Replacement& slow = trace.SlowestMs();
  const Replacement& ticks = trace.MostTicks();
  std::printf("slowest replacement: %llu ms (%s, %d ticks); most ticks: %d (%s)\n",
              static_cast<unsigned long long>(slow.ms), bb::FileNamePart(slow.movie).c_str(), slow.ticks,
              ticks.ticks, bb::FileNamePart(ticks.movie).c_str());
  if (ended) std::printf("exit code after the key: %lu\n", show.ExitCode());

  const Row* warm = nullptr;
  for (const Row& r : rows) {
    if (r.replacements == kWarmUp) warm = &r;
  }
  if (!warm || rows.back().replacements <= kWarmUp) {
    std::printf("soak: too few replacements for growth figures\n");
    return 1;
  }
  const Row& last = rows.back();
  std::vector<const Row*> settled;
  for (const Row& r : rows) {
    if (r.replacements >= kWarmUp) settled.push_back(&r);
  }
  long long handlesLow = LLONG_MAX, handlesHigh = 0, privateLow = LLONG_MAX, privateHigh = 0;
  for (const Row* r : settled) {
    handlesLow = std::min<long long>(handlesLow, r->figures.handles);
    handlesHigh = std::max<long long>(handlesHigh, r->figures.handles);
    privateLow = std::min<long long>(privateLow, static_cast<long long>(r->figures.privateBytes));
    privateHigh = std::max<long long>(privateHigh, static_cast<long long>(r->figures.privateBytes));
  }
  auto delta = [](uint64_t later, uint64_t earlier) {
    return static_cast<long long>(later) - static_cast<long long>(earlier);
  };
  std::printf("from %zu to %zu replacements: handles %+lld, private %+lld KB, working set %+lld KB, unix files %+ld; "
              "after warm-up handles %lld..%lld, private %lld..%lld KB\n",
              kWarmUp, last.replacements, delta(last.figures.handles, warm->figures.handles),
              delta(last.figures.privateBytes, warm->figures.privateBytes) / 1024,
              delta(last.figures.workingSet, warm->figures.workingSet) / 1024,
              last.figures.unixFiles - warm->figures.unixFiles, handlesLow, handlesHigh, privateLow / 1024,
              privateHigh / 1024);
  // A single sample may catch a movie's passing thread, file or buffer: the
  // growth is the median of the last five samples against that of the
  // first five after warm-up.
  const size_t n = std::min<size_t>(5, settled.size() / 2);
  auto median = [&](bool fromEnd, auto field) {
    std::vector<long long> values;
    for (size_t i = 0; i < n; ++i) values.push_back(field(*settled[fromEnd ? settled.size() - 1 - i : i]));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  auto handlesOf = [](const Row& r) { return static_cast<long long>(r.figures.handles); };
  auto privateOf = [](const Row& r) { return static_cast<long long>(r.figures.privateBytes); };
  const long long handleGrowth = median(true, handlesOf) - median(false, handlesOf);
  const long long privateGrowth = median(true, privateOf) - median(false, privateOf);
  std::printf("growth, median of the last %zu samples against the first %zu after warm-up: handles %+lld, "
              "private %+lld KB\n",
              n, n, handleGrowth, privateGrowth / 1024);
  const bool handlesFlat = n > 0 && warm->figures.handles > 0 && handleGrowth >= -kHandleSlack &&
                           handleGrowth <= kHandleSlack;
  const bool memoryFlat = n > 0 && privateGrowth < kMemorySlack;
  std::printf("aim: handles flat within +-%ld: %s; private bytes growth under 1 MB: %s\n", kHandleSlack,
              handlesFlat ? "met" : "MISSED", memoryFlat ? "met" : "MISSED");
  return failed || !handlesFlat || !memoryFlat ? 1 : 0;
}

}  // namespace soak
