// The player behind the control, without COM or windows: the Movie name and
// what loading it gave, the playback clock, and the stored display settings.
// The control wraps it; the saver can embed it as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "swfplayer/core/byte_source.h"
#include "swfplayer/core/movie_content.h"
#include "swfplayer/core/playback_clock.h"
#include "swfplayer/core/swf_header.h"

namespace swf {

enum class MovieLoad {
  kNoMovie,      // nothing put yet, or an empty name
  kPlaying,      // loaded; frames are available
  kWebAddress,   // a web address: plays once its host has fetched it (LoadFetched)
  kCannotOpen,   // missing, a folder, no access
  kNotReadable,  // opened, but not a SWF file it can read (see ReadStatus)
  kNoFrames,     // a SWF header with no frame to show: rate 0, count 0 or 65535
};

const char* MovieLoadName(MovieLoad load);

class SwfPlayer {
 public:
  // Opens a local file for reading; nullptr when it cannot.
  using Opener = std::function<std::unique_ptr<ByteSource>(const std::wstring& path)>;
  static constexpr uint32_t kDefaultStageRgb = 0xFFFFFF;

  // Reads the whole movie for the built-in player; nullptr when it cannot
  // play. Without a loader only the header is read and frames come from the
  // clock alone.
  using ContentLoader = std::function<std::unique_ptr<MovieContent>(const std::wstring& path)>;
  // A late host catches up at most this many frames at once; the rest are
  // dropped, as Flash drops frames that fall behind.
  static constexpr int kMaxCatchUpFrames = 4;

  explicit SwfPlayer(Opener opener, ContentLoader loader = nullptr)
      : opener_(std::move(opener)), loader_(std::move(loader)) {}

  // Loads the named movie and starts it from its first frame.
  void PutMovie(const std::wstring& name, int64_t now);
  // A web movie's bytes, fetched by the host into the local file path: loads
  // them as the movie last put, whose name stays the address. Ignored unless
  // the movie last put is a web address still waiting.
  void LoadFetched(const std::wstring& path, int64_t now);
  // The name last put, whether it loaded or not.
  const std::wstring& Movie() const { return movie_; }
  MovieLoad Load() const { return load_; }
  SwfReadStatus ReadStatus() const { return readStatus_; }

  // Negative while no frame is available; else the frame on show from 0:
  // the root timeline's with the built-in player, the clock's without.
  int32_t FrameNum(int64_t now) const;
  // Frames of the loaded movie; 0 without one.
  int32_t TotalFrames() const { return clock_.FrameCount(); }
  void PutFrameNum(int32_t frame, int64_t now);
  bool Playing(int64_t now) const;
  void Play(int64_t now);
  void Stop(int64_t now);
  void Rewind(int64_t now);
  bool Loop() const { return clock_.Loop(); }
  void PutLoop(bool loop, int64_t now) { clock_.SetLoop(loop, now); }
  int64_t MillisecondsToNextFrame(int64_t now) const;

  // The built-in player's movie, while one plays; nullptr otherwise.
  MovieContent* Content() const { return content_.get(); }
  // Moves the built-in player's movie on by the frame periods that have
  // passed; true when it advanced. Its sprites and scripts go on while the
  // root timeline stands still, as in Flash.
  bool Tick(int64_t now);

  // 0x00RRGGBB, or -1 for none. A colour put by the host wins over the
  // movie's own, as the Flash control's BackgroundColor does; without one
  // the movie's first frame sets it.
  void PutBackgroundColor(int32_t rgb);
  int32_t BackgroundColor() const;
  // The colour to fill the stage with.
  uint32_t StageRgb() const;

  // The control's display settings, and the saver's mute: stored for the
  // container and handed to the built-in player's movie by ApplyDisplay
  // (which a load does too).
  int32_t quality = 1;
  int32_t scaleMode = 0;
  int32_t alignMode = 0;
  bool muted = false;
  void ApplyDisplay();

 private:
  void LoadFile(const std::wstring& path, int64_t now);

  Opener opener_;
  ContentLoader loader_;
  std::unique_ptr<MovieContent> content_;
  int64_t contentStart_ = 0;
  int64_t contentAdvanced_ = 0;
  std::wstring movie_;
  MovieLoad load_ = MovieLoad::kNoMovie;
  SwfReadStatus readStatus_ = SwfReadStatus::kOk;
  SwfInfo info_;
  PlaybackClock clock_;
  int32_t putColor_ = -1;
};

}  // namespace swf
