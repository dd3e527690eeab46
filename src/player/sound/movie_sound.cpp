#include "player/sound/movie_sound.h"

#include <algorithm>
#include <cmath>

#include "player/character.h"
#include "player/display_object.h"
#include "player/movie.h"

namespace sound {

SoundInfo FromRecord(const swf::SoundInfo& info) {
  SoundInfo out;
  out.syncStop = info.syncStop;
  out.syncNoMultiple = info.syncNoMultiple;
  out.hasInPoint = info.hasInPoint;
  out.hasOutPoint = info.hasOutPoint;
  out.inPoint = info.inPoint;
  out.outPoint = info.outPoint;
  out.loopCount = info.hasLoops ? info.loopCount : 1;
  if (info.hasEnvelope) {
    for (const auto& p : info.envelope) out.envelope.push_back({p.position44, p.leftLevel, p.rightLevel});
  }
  return out;
}

void MovieSound::MovieLoaded(player::Movie&) {
  mixer_.Clear();
  handles_.clear();
  fedThrough_.clear();
  owedFrames_ = 0;
}

int MovieSound::SoundById(player::Movie& movie, uint16_t id) {
  auto known = handles_.find(id);
  if (known != handles_.end()) return known->second;
  const player::Character* character = movie.GetDictionary().Find(id);
  if (character == nullptr || character->kind != player::CharacterKind::kSound) return 0;
  const auto& record = static_cast<const player::SoundCharacter*>(character)->sound;
  if (!record) return 0;
  SoundFormat format;
  format.coding = record->format;
  format.rateCode = record->rate;
  format.is16Bit = record->is16Bit;
  format.stereo = record->stereo;
  const int handle = mixer_.DefineSound(format, record->sampleCount, record->data.data(), record->data.size());
  handles_[id] = handle;
  return handle;
}

int MovieSound::SoundByName(player::Movie& movie, const std::string& name) {
  const uint16_t id = movie.GetDictionary().Exported(name);
  return id == 0 ? 0 : SoundById(movie, id);
}

void MovieSound::PlayButtonSound(player::Movie& movie, uint16_t soundId, const swf::SoundInfo& info) {
  if (soundId == 0) return;
  const int handle = SoundById(movie, soundId);
  if (handle != 0) mixer_.StartSound(handle, FromRecord(info));
}

void MovieSound::FrameSounds(player::Movie& movie, player::DisplayObject& timeline, int frame,
                             const std::vector<player::SoundCommand>& sounds) {
  for (const player::SoundCommand& command : sounds) {
    const swf::TagRecord* record = command.record.get();
    if (record == nullptr) continue;
    switch (record->kind) {
      case swf::RecordKind::kStartSound: {
        const auto& start = static_cast<const swf::StartSound&>(*record);
        if (start.version != 1) break;  // StartSound2 names an ActionScript 3 class
        const int handle = SoundById(movie, start.soundId);
        if (handle == 0) break;
        NoteParents(timeline);
        mixer_.StartSound(handle, FromRecord(start.info), timeline.Id());
        break;
      }
      case swf::RecordKind::kSoundStreamHead: {
        const auto& head = static_cast<const swf::SoundStreamHead&>(*record);
        SoundFormat format;
        format.coding = head.format;
        format.rateCode = head.streamRate;
        format.is16Bit = head.stream16Bit;
        format.stereo = head.streamStereo;
        NoteParents(timeline);
        mixer_.StreamHead(timeline.Id(), format, head.samplesPerBlock);
        break;
      }
      case swf::RecordKind::kSoundStreamBlock: {
        int& fed = fedThrough_[timeline.Id()];
        if (fed < frame) {
          FeedBlock(timeline, frame);
          fed = frame;
        }
        // A quarter of a second ahead.
        const int ahead = std::max(1, movie.FrameRate() / 256 / 4);
        for (; fed < std::min(frame + ahead, timeline.FrameCount()); ++fed) FeedBlock(timeline, fed + 1);
        break;
      }
      default:
        break;
    }
  }
}

void MovieSound::FeedBlock(const player::DisplayObject& timeline, int frame) {
  const player::TimelineDef* def = timeline.timeline();
  if (def == nullptr || frame < 1 || frame > def->FrameCount()) return;
  for (const player::SoundCommand& command : def->frames[size_t(frame - 1)].sounds) {
    if (command.record && command.record->kind == swf::RecordKind::kSoundStreamBlock) {
      const auto& block = static_cast<const swf::SoundStreamBlock&>(*command.record);
      mixer_.StreamBlock(timeline.Id(), frame, block.data.data(), block.data.size());
    }
  }
}

void MovieSound::TimelineJumped(player::Movie&, player::DisplayObject& timeline, int frame) {
  // A playing timeline going round from its last frame to its first keeps
  // its stream without a gap; any other goto starts it afresh.
  const bool goingRound = frame == 1 && timeline.playing && timeline.currentFrame == timeline.FrameCount();
  fedThrough_[timeline.Id()] = 0;
  if (!goingRound) mixer_.StopStream(timeline.Id());
}

void MovieSound::TimelineStopped(player::Movie&, player::DisplayObject& timeline) {
  fedThrough_.erase(timeline.Id());
  mixer_.StopStream(timeline.Id());
  if (timeline.removed) mixer_.ForgetParent(timeline.Id());
}

void MovieSound::NoteParents(const player::DisplayObject& clip) {
  for (const player::DisplayObject* at = &clip; at->parent != nullptr; at = at->parent) {
    mixer_.SetParent(at->Id(), at->parent->Id());
  }
}

void MovieSound::NoteOwner(player::Movie& movie, uint32_t clip) {
  if (const player::DisplayObject* o = clip != 0 ? movie.ObjectById(clip) : nullptr) NoteParents(*o);
}

void MovieSound::ClockAdvanced(player::Movie&, double ms) {
  if (!clockOutput_) return;
  FlushClock();
  if (ms > 0) owedFrames_ += std::min(ms, 60000.0) * kOutputRate / 1000.0;
}

void MovieSound::FlushClock() {
  if (!clockOutput_) return;
  // Whole sample frames per period, the fraction carried, so that N frames
  // make N periods of sound to the sample.
  const size_t frames = static_cast<size_t>(owedFrames_);
  owedFrames_ -= double(frames);
  buffer_.resize(frames * 2);
  mixer_.Render(buffer_.data(), frames);
  clockOutput_(buffer_.data(), frames);
}

void MovieSound::StopAll(player::Movie&) { mixer_.StopAll(); }

int MovieSound::FramesBehindStream(const player::DisplayObject& timeline) const {
  const int32_t sounding = mixer_.StreamFrame(timeline.Id());
  return sounding > timeline.currentFrame ? sounding - timeline.currentFrame : 0;
}

}  // namespace sound
