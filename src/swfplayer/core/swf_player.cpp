#include "swfplayer/core/swf_player.h"

#include <algorithm>

#include "swfplayer/core/movie_name.h"

namespace swf {

const char* MovieLoadName(MovieLoad load) {
  switch (load) {
    case MovieLoad::kNoMovie: return "no movie";
    case MovieLoad::kPlaying: return "playing";
    case MovieLoad::kWebAddress: return "web address";
    case MovieLoad::kCannotOpen: return "cannot open";
    case MovieLoad::kNotReadable: return "not readable";
    case MovieLoad::kNoFrames: return "no frames";
  }
  return "?";
}

void SwfPlayer::PutMovie(const std::wstring& name, int64_t now) {
  movie_ = name;
  info_ = SwfInfo{};
  readStatus_ = SwfReadStatus::kOk;
  content_.reset();
  clock_.Clear();

  const MovieLocation where = LocateMovie(name);
  if (where.kind == MovieNameKind::kEmpty) {
    load_ = MovieLoad::kNoMovie;
    return;
  }
  if (where.kind == MovieNameKind::kWebAddress) {
    load_ = MovieLoad::kWebAddress;
    return;
  }
  LoadFile(where.path, now);
}

void SwfPlayer::LoadFetched(const std::wstring& path, int64_t now) {
  if (load_ != MovieLoad::kWebAddress) return;
  LoadFile(path, now);
}

void SwfPlayer::LoadFile(const std::wstring& path, int64_t now) {
  std::unique_ptr<ByteSource> file = opener_ ? opener_(path) : nullptr;
  if (!file) {
    load_ = MovieLoad::kCannotOpen;
    return;
  }
  readStatus_ = ReadSwfInfo(*file, info_);
  if (readStatus_ != SwfReadStatus::kOk) {
    info_.hasBackground = false;
    load_ = MovieLoad::kNotReadable;
    return;
  }
  // 65535 frames is what a damaged or half-written header tends to say; a
  // frame rate of 0 would never leave the first frame.
  if (info_.frameRate == 0 || info_.frameCount == 0 || info_.frameCount == 0xFFFF) {
    info_.hasBackground = false;
    load_ = MovieLoad::kNoFrames;
    return;
  }
  if (loader_) {
    content_ = loader_(path);
    if (!content_) {
      info_.hasBackground = false;
      load_ = MovieLoad::kNotReadable;
      return;
    }
    ApplyDisplay();
    // Flash shows the first frame as soon as the movie is there.
    content_->Advance();
    contentStart_ = now;
    contentAdvanced_ = 0;
  }
  load_ = MovieLoad::kPlaying;
  clock_.Start(info_.frameCount, info_.frameRate, now);
}

bool SwfPlayer::Tick(int64_t now) {
  if (!content_) return false;
  const int64_t due = FramesDue(contentStart_, now, info_.frameRate);
  if (due <= contentAdvanced_) return false;
  const int64_t steps = std::min<int64_t>(due - contentAdvanced_, kMaxCatchUpFrames);
  for (int64_t i = 0; i < steps; ++i) {
    content_->Advance();
    // A movie that does not loop stands on its last frame.
    if (!clock_.Loop() && content_->Frame() >= TotalFrames() - 1) content_->Stop();
  }
  contentAdvanced_ = due;
  return true;
}

int32_t SwfPlayer::FrameNum(int64_t now) const {
  return content_ ? content_->Frame() : clock_.Frame(now);
}

bool SwfPlayer::Playing(int64_t now) const {
  return content_ ? content_->Playing() : clock_.Playing(now);
}

void SwfPlayer::Play(int64_t now) {
  clock_.Play(now);
  if (content_) content_->Play();
}

void SwfPlayer::Stop(int64_t now) {
  clock_.Stop(now);
  if (content_) content_->Stop();
}

void SwfPlayer::Rewind(int64_t now) {
  clock_.Rewind(now);
  if (content_) content_->GotoFrame(0, false);
}

void SwfPlayer::PutFrameNum(int32_t frame, int64_t now) {
  clock_.GotoFrame(frame, now);
  if (content_ && TotalFrames() > 0) {
    content_->GotoFrame(std::clamp(frame, 0, TotalFrames() - 1), content_->Playing());
  }
}

int64_t SwfPlayer::MillisecondsToNextFrame(int64_t now) const {
  if (!content_) return clock_.MillisecondsToNextFrame(now);
  return MillisecondsToFrameDue(contentStart_, now, info_.frameRate);
}

void SwfPlayer::PutBackgroundColor(int32_t rgb) {
  putColor_ = rgb < 0 ? -1 : static_cast<int32_t>(rgb & 0xFFFFFF);
  ApplyDisplay();
}

void SwfPlayer::ApplyDisplay() {
  if (!content_) return;
  content_->SetDisplay(scaleMode, alignMode, quality, putColor_);
  content_->SetMuted(muted);
}

int32_t SwfPlayer::BackgroundColor() const {
  if (putColor_ >= 0) return putColor_;
  if (info_.hasBackground) return static_cast<int32_t>(info_.backgroundRgb);
  return -1;
}

uint32_t SwfPlayer::StageRgb() const {
  const int32_t color = BackgroundColor();
  return color < 0 ? kDefaultStageRgb : static_cast<uint32_t>(color);
}

}  // namespace swf
