#include "player/sound/sound_object.h"

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

// Voices remembered per object: a script starting a sound every frame keeps
// only the recent ones (older ones cannot be the one playing).
constexpr size_t kRememberedVoices = 64;

}  // namespace

bool SoundObject::AttachSound(const std::string& linkageName) {
  if (!sounds_) return false;
  const int handle = sounds_->SoundByName(movie_, linkageName);
  if (handle == 0) return false;
  attached_ = handle;
  return true;
}

void SoundObject::Start(double secondOffset, int loops) {
  Mixer* mixer = GetMixer();
  if (!mixer || attached_ == 0) return;
  SoundInfo info;
  if (secondOffset > 0 && std::isfinite(secondOffset)) {
    info.hasInPoint = true;
    info.inPoint = static_cast<uint32_t>(std::min(secondOffset * kOutputRate, 4.0e9));
  }
  info.loopCount = static_cast<uint16_t>(std::clamp(loops, 1, 65535));
  sounds_->NoteOwner(movie_, target_);
  const uint32_t voice = mixer->StartSound(attached_, info, target_);
  if (voice == 0) return;
  if (voices_.size() >= kRememberedVoices) voices_.erase(voices_.begin());
  voices_.push_back(voice);
}

void SoundObject::Stop() {
  Mixer* mixer = GetMixer();
  if (!mixer) return;
  if (target_ == 0) {
    mixer->StopAll();
  } else {
    mixer->StopOwner(target_);
  }
}

void SoundObject::Stop(const std::string& linkageName) {
  Mixer* mixer = GetMixer();
  if (!mixer) return;
  const int handle = sounds_->SoundByName(movie_, linkageName);
  if (handle != 0) mixer->StopSound(handle);
}

void SoundObject::SetVolume(int volume) {
  SoundTransform t = GetTransform();
  t.volume = volume;
  SetTransform(t);
}

int SoundObject::GetVolume() const { return GetTransform().volume; }

void SoundObject::SetPan(int pan) { SetTransform(SoundTransform::FromPan(pan, GetVolume())); }

int SoundObject::GetPan() const { return GetTransform().Pan(); }

void SoundObject::SetTransform(const SoundTransform& transform) {
  own_ = transform;
  if (Mixer* mixer = GetMixer()) mixer->SetTransform(target_, transform);
}

SoundTransform SoundObject::GetTransform() const {
  const Mixer* mixer = GetMixer();
  return mixer ? mixer->Transform(target_) : own_;
}

double SoundObject::Position() const {
  const Mixer* mixer = GetMixer();
  if (!mixer || voices_.empty()) return 0;
  const int64_t at = mixer->VoicePosition(voices_.back());
  return at >= 0 ? at * 1000.0 / kOutputRate : Duration();
}

double SoundObject::Duration() const {
  Mixer* mixer = GetMixer();
  if (!mixer || attached_ == 0) return 0;
  return std::round(mixer->SoundLength(attached_) * 1000.0 / kOutputRate);
}

bool SoundObject::Playing() const {
  const Mixer* mixer = GetMixer();
  if (!mixer) return false;
  return std::any_of(voices_.begin(), voices_.end(), [mixer](uint32_t v) { return mixer->VoicePosition(v) >= 0; });
}

bool SoundObject::Completed(const std::vector<FinishedSound>& finished) const {
  for (const FinishedSound& f : finished) {
    if (std::find(voices_.begin(), voices_.end(), f.voice) != voices_.end()) return true;
  }
  return false;
}

}  // namespace sound
