// The movie's sound sink: the timelines' StartSound and stream tags into the
// mixer, the dictionary's sounds decoded on first use, and, for swfplay, the
// mix of each frame period handed on as the virtual clock advances.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "player/sound/mixer.h"
#include "player/sound_sink.h"
#include "swf/records.h"

namespace sound {

SoundInfo FromRecord(const swf::SoundInfo& info);

class MovieSound : public player::SoundSink {
 public:
  // Takes 16-bit stereo 44.1 kHz samples: frames pairs.
  using ClockOutput = std::function<void(const int16_t* samples, size_t frames)>;

  explicit MovieSound(Mixer& mixer) : mixer_(mixer) {}

  // The virtual clock drives the mixer: each advance mixes its share of
  // samples into `output` (swfplay --wav). Without one, a real output pulls
  // the mixer on its own time.
  void SetClockOutput(ClockOutput output) { clockOutput_ = std::move(output); }

  void MovieLoaded(player::Movie& movie) override;
  void FrameSounds(player::Movie& movie, player::DisplayObject& timeline, int frame,
                   const std::vector<player::SoundCommand>& sounds) override;
  void TimelineJumped(player::Movie& movie, player::DisplayObject& timeline, int frame) override;
  void TimelineStopped(player::Movie& movie, player::DisplayObject& timeline) override;
  // Mixes the period of the frame before: its sounds started when the frame
  // was entered, after the clock moved. FlushClock mixes the last one.
  void ClockAdvanced(player::Movie& movie, double ms) override;
  void FlushClock();
  void StopAll(player::Movie& movie) override;
  void ButtonSound(player::Movie& movie, uint16_t soundId, const swf::SoundInfo& info) override {
    PlayButtonSound(movie, soundId, info);
  }

  // The mixer's handle of a DefineSound by id, or of an exported one by its
  // linkage name (attachSound); 0 when there is none.
  int SoundById(player::Movie& movie, uint16_t id);
  int SoundByName(player::Movie& movie, const std::string& name);
  // A button's sound for a state change (DefineButtonSound).
  void PlayButtonSound(player::Movie& movie, uint16_t soundId, const swf::SoundInfo& info);
  // Tells the mixer the clips above this one, whose transforms its sounds
  // hear too (clip: a DisplayObject's Id(); 0 or a gone clip: nothing).
  void NoteOwner(player::Movie& movie, uint32_t clip);
  // How many frames the timeline is behind its stream sound: frames to drop
  // to catch up. 0 without a stream or when the picture is not late.
  int FramesBehindStream(const player::DisplayObject& timeline) const;

  // Voices that ended by themselves since the last call: onSoundComplete.
  std::vector<FinishedSound> TakeFinished() { return mixer_.TakeFinished(); }
  Mixer& GetMixer() { return mixer_; }

 private:
  Mixer& mixer_;
  ClockOutput clockOutput_;
  void FeedBlock(const player::DisplayObject& timeline, int frame);
  void NoteParents(const player::DisplayObject& clip);

  std::unordered_map<uint16_t, int> handles_;
  // The last frame whose stream block the mixer holds, per timeline: blocks
  // go in a little ahead of the picture, so that a late picture finds the
  // sound playing on and drops frames to catch up.
  std::unordered_map<uint32_t, int> fedThrough_;
  double owedFrames_ = 0;  // sample frames the clock is ahead of the mix
  std::vector<int16_t> buffer_;
};

}  // namespace sound
