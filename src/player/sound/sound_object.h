// What the ActionScript Sound object does, for the script engine to bind:
// new Sound(target) acts on the sounds of its target clip, new Sound() on
// every sound of the movie. Volume and pan live in the mixer per target, so
// two Sound objects of one clip share them, as in Flash.
//
// The engine reaches the movie's sound through its sink:
//   auto* sounds = dynamic_cast<sound::MovieSound*>(&movie.Sounds());
// (nullptr when the movie plays without sound: every call is then a no-op
// of the object's own), and once per frame hands sounds->TakeFinished() to
// each Sound object's Completed to call its onSoundComplete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/sound/mixer.h"
#include "player/sound/movie_sound.h"

namespace player {
class Movie;
}

namespace sound {

class SoundObject {
 public:
  // target: the clip's Id(); 0 for a Sound made without one.
  SoundObject(MovieSound* sounds, player::Movie& movie, uint32_t target)
      : sounds_(sounds), movie_(movie), target_(target) {}

  // attachSound(linkageName): false when the movie exports no such sound.
  bool AttachSound(const std::string& linkageName);
  // start(secondOffset, loops): the attached sound from that second, that
  // many times (each time from the offset).
  void Start(double secondOffset = 0, int loops = 1);
  // stop(): every sound of the target (of the movie for no target);
  // stop(linkageName): every instance of that sound.
  void Stop();
  void Stop(const std::string& linkageName);

  void SetVolume(int volume);
  int GetVolume() const;
  void SetPan(int pan);
  int GetPan() const;
  void SetTransform(const SoundTransform& transform);
  SoundTransform GetTransform() const;

  // Milliseconds: how far the last start has played (the whole length once
  // it ended), and the attached sound's length.
  double Position() const;
  double Duration() const;

  // True while one of this object's starts still plays.
  bool Playing() const;
  // True when one of this object's starts is among the finished voices.
  bool Completed(const std::vector<FinishedSound>& finished) const;

 private:
  Mixer* GetMixer() const { return sounds_ ? &sounds_->GetMixer() : nullptr; }

  MovieSound* sounds_;
  player::Movie& movie_;
  uint32_t target_;
  int attached_ = 0;
  std::vector<uint32_t> voices_;  // of this object's starts, newest last
  SoundTransform own_;            // without a sink: what get* report
};

}  // namespace sound
