#include "player/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace sound {
namespace {

// Source positions step in 44.1 kHz samples: a source sample of rate2/2 Hz
// lasts 88200 / rate2 of them, counted exactly with a remainder.
constexpr uint32_t kOutRate2 = 2 * kOutputRate;
// Finished voices kept for a player that never asks.
constexpr size_t kMaxFinished = 1024;
// A stream fed faster than it plays keeps this many seconds and drops older ones.
constexpr size_t kMaxStreamSeconds = 10;

uint64_t Length44(const DecodedSound& sound) {
  if (sound.rate2 <= 0) return 0;
  return (uint64_t(sound.Frames()) * kOutRate2 + sound.rate2 - 1) / sound.rate2;
}

// A read position into 16-bit samples at rate2, stepping at 44.1 kHz, read
// by linear interpolation between neighbours.
struct Cursor {
  size_t index = 0;
  uint32_t remainder = 0;

  void Seek(uint64_t position44, int rate2) {
    const uint64_t scaled = position44 * uint64_t(rate2);
    index = static_cast<size_t>(scaled / kOutRate2);
    remainder = static_cast<uint32_t>(scaled % kOutRate2);
  }
  void Step(int rate2) {
    remainder += static_cast<uint32_t>(rate2);
    while (remainder >= kOutRate2) {
      remainder -= kOutRate2;
      ++index;
    }
  }
  // Left and right at this position; frames holds `frames` sample frames.
  void Read(const int16_t* samples, size_t frames, int channels, float& left, float& right) const {
    const size_t next = index + 1 < frames ? index + 1 : index;
    const float t = float(remainder) * (1.0f / kOutRate2);
    if (channels == 2) {
      const float l0 = samples[2 * index], r0 = samples[2 * index + 1];
      left = l0 + (samples[2 * next] - l0) * t;
      right = r0 + (samples[2 * next + 1] - r0) * t;
    } else {
      const float s0 = samples[index];
      left = right = s0 + (samples[next] - s0) * t;
    }
  }
};

void Multiply(const SoundTransform& t, float m[4]) {
  // m: left-out from left-in, left-out from right-in, right-out from left-in, right-out from right-in.
  const float scale = float(t.volume) / 10000.0f;
  m[0] = t.ll * scale;
  m[1] = t.rl * scale;
  m[2] = t.lr * scale;
  m[3] = t.rr * scale;
}

}  // namespace

SoundTransform SoundTransform::FromPan(int pan, int volume) {
  pan = std::clamp(pan, -100, 100);
  SoundTransform t;
  t.volume = volume;
  t.ll = pan > 0 ? 100 - pan : 100;
  t.rr = pan < 0 ? 100 + pan : 100;
  return t;
}

int SoundTransform::Pan() const { return ll < 100 ? 100 - ll : rr - 100; }

struct Mixer::Sound {
  SoundFormat format;
  uint32_t sampleCount = 0;
  std::vector<uint8_t> bytes;
  std::unique_ptr<DecodedSound> decoded;
};

struct Mixer::Voice {
  uint32_t id = 0;
  int sound = 0;
  uint32_t owner = 0;
  const DecodedSound* data = nullptr;
  uint64_t start = 0;  // the pass, in 44.1 kHz samples into the sound
  uint64_t end = 0;
  uint32_t loopsLeft = 1;
  uint64_t position = 0;
  uint64_t elapsed = 0;
  Cursor cursor;
  std::vector<EnvelopePoint> envelope;
  size_t envelopeAt = 0;
  bool done = false;
  bool ended = false;  // by itself, not stopped
};

struct Mixer::Stream {
  struct Mark {
    uint64_t start;  // first source frame of the block, counted since the (re)start
    int32_t frame;
  };
  std::unique_ptr<StreamDecoder> decoder;
  SoundFormat format;
  uint16_t samplesPerBlock = 0;
  int rate2 = 0;
  int channels = 1;
  std::vector<int16_t> pending;  // frames from `base` on
  uint64_t base = 0;
  uint64_t read = 0;    // next source frame to play
  uint64_t queued = 0;  // frames decoded so far
  Cursor cursor;        // remainder only: index is read - base
  std::deque<Mark> marks;
  int32_t current = -1;
  int64_t played = 0;
  bool started = false;

  void Restart() {
    if (decoder) decoder->Reset();
    pending.clear();
    base = read = queued = 0;
    cursor = Cursor();
    marks.clear();
    current = -1;
    played = 0;
    started = false;
  }
};

Mixer::Mixer(Mp3DecoderFactory mp3) : mp3_(mp3) {}
Mixer::~Mixer() = default;

int Mixer::DefineSound(const SoundFormat& format, uint32_t sampleCount, const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> hold(lock_);
  auto sound = std::make_unique<Sound>();
  sound->format = format;
  sound->sampleCount = sampleCount;
  if (data != nullptr) sound->bytes.assign(data, data + size);
  sounds_.push_back(std::move(sound));
  return static_cast<int>(sounds_.size());
}

const DecodedSound* Mixer::Decoded(int sound) {
  if (sound < 1 || size_t(sound) > sounds_.size()) return nullptr;
  Sound& s = *sounds_[sound - 1];
  if (!s.decoded) {
    s.decoded = std::make_unique<DecodedSound>(
        DecodeEventSound(s.format, s.sampleCount, s.bytes.data(), s.bytes.size(), mp3_));
    std::vector<uint8_t>().swap(s.bytes);
  }
  return s.decoded.get();
}

uint32_t Mixer::SoundLength(int sound) {
  std::lock_guard<std::mutex> hold(lock_);
  const DecodedSound* data = Decoded(sound);
  return data ? static_cast<uint32_t>(std::min<uint64_t>(Length44(*data), UINT32_MAX)) : 0;
}

uint32_t Mixer::StartSound(int sound, const SoundInfo& info, uint32_t owner) {
  std::lock_guard<std::mutex> hold(lock_);
  const DecodedSound* data = Decoded(sound);
  if (data == nullptr) return 0;
  if (info.syncStop) {
    for (auto& v : voices_) {
      if (v->sound == sound) v->done = true;
    }
    return 0;
  }
  if (info.syncNoMultiple) {
    for (auto& v : voices_) {
      if (v->sound == sound && !v->done) return 0;
    }
  }
  if (voices_.size() >= kMaxVoices) return 0;
  auto voice = std::make_unique<Voice>();
  voice->id = nextVoice_++;
  if (nextVoice_ == 0) nextVoice_ = 1;
  voice->sound = sound;
  voice->owner = owner;
  voice->data = data;
  const uint64_t length = Length44(*data);
  voice->end = info.hasOutPoint ? std::min<uint64_t>(info.outPoint, length) : length;
  voice->start = info.hasInPoint ? std::min<uint64_t>(info.inPoint, voice->end) : 0;
  voice->loopsLeft = std::max<uint32_t>(1, info.loopCount);
  voice->position = voice->start;
  voice->cursor.Seek(voice->start, data->rate2);
  voice->envelope = info.envelope;
  const uint32_t id = voice->id;
  voices_.push_back(std::move(voice));
  return id;
}

void Mixer::StopSound(int sound) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& v : voices_) {
    if (v->sound == sound) v->done = true;
  }
}

void Mixer::StopVoice(uint32_t voice) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& v : voices_) {
    if (v->id == voice) v->done = true;
  }
}

void Mixer::StopOwner(uint32_t owner) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& v : voices_) {
    if (v->owner == owner) v->done = true;
  }
}

bool Mixer::IsPlaying(int sound) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& v : voices_) {
    if (v->sound == sound && !v->done) return true;
  }
  return false;
}

int64_t Mixer::VoicePosition(uint32_t voice) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& v : voices_) {
    if (v->id == voice && !v->done) return static_cast<int64_t>(v->position);
  }
  return -1;
}

void Mixer::StreamHead(uint32_t timeline, const SoundFormat& format, uint16_t samplesPerBlock) {
  std::lock_guard<std::mutex> hold(lock_);
  auto& stream = streams_[timeline];
  if (stream && stream->format.coding == format.coding && stream->format.rateCode == format.rateCode &&
      stream->format.stereo == format.stereo && stream->format.is16Bit == format.is16Bit) {
    return;  // the same head again (a looping timeline): the stream goes on
  }
  stream = std::make_unique<Stream>();
  stream->format = format;
  stream->samplesPerBlock = samplesPerBlock;
  stream->decoder = std::make_unique<StreamDecoder>(format, samplesPerBlock, mp3_);
  stream->rate2 = stream->decoder->Rate2();
  stream->channels = stream->decoder->Channels();
}

void Mixer::StreamBlock(uint32_t timeline, int32_t frame, const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = streams_.find(timeline);
  if (found == streams_.end() || data == nullptr) return;
  Stream& s = *found->second;
  const size_t before = s.pending.size();
  s.decoder->Block(data, size, !s.started, s.pending);
  s.started = true;
  s.rate2 = s.decoder->Rate2();
  s.channels = s.decoder->Channels();
  s.marks.push_back({s.queued, frame});
  s.queued += (s.pending.size() - before) / s.channels;
  // Nobody playing it: keep the latest seconds only.
  const uint64_t limit = uint64_t(kMaxStreamSeconds) * s.rate2 / 2;
  if (s.queued - s.read > limit) s.read = s.queued - limit;
  // Drop what has been played once it is most of the buffer.
  const uint64_t playedFrames = s.read - s.base;
  if (playedFrames > 4096 && playedFrames * 2 > s.pending.size() / s.channels) {
    s.pending.erase(s.pending.begin(), s.pending.begin() + playedFrames * s.channels);
    s.base = s.read;
  }
}

void Mixer::StopStream(uint32_t timeline) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = streams_.find(timeline);
  if (found != streams_.end()) found->second->Restart();
}

int32_t Mixer::StreamFrame(uint32_t timeline) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = streams_.find(timeline);
  return found == streams_.end() ? -1 : found->second->current;
}

int64_t Mixer::StreamPlayed(uint32_t timeline) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = streams_.find(timeline);
  return found == streams_.end() ? 0 : found->second->played;
}

void Mixer::SetTransform(uint32_t owner, const SoundTransform& transform) {
  std::lock_guard<std::mutex> hold(lock_);
  transforms_[owner] = transform;
}

SoundTransform Mixer::Transform(uint32_t owner) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = transforms_.find(owner);
  return found == transforms_.end() ? SoundTransform() : found->second;
}

void Mixer::SetMuted(bool muted) {
  std::lock_guard<std::mutex> hold(lock_);
  muted_ = muted;
}

bool Mixer::Muted() const {
  std::lock_guard<std::mutex> hold(lock_);
  return muted_;
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> hold(lock_);
  voices_.clear();
  for (auto& [timeline, stream] : streams_) stream->Restart();
}

void Mixer::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  voices_.clear();
  streams_.clear();
  sounds_.clear();
  transforms_.clear();
  parents_.clear();
  finished_.clear();
}

std::vector<FinishedSound> Mixer::TakeFinished() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<FinishedSound> taken;
  taken.swap(finished_);
  return taken;
}

void Mixer::SetParent(uint32_t owner, uint32_t parent) {
  std::lock_guard<std::mutex> hold(lock_);
  if (owner != 0 && owner != parent) parents_[owner] = parent;
}

void Mixer::ForgetParent(uint32_t owner) {
  std::lock_guard<std::mutex> hold(lock_);
  parents_.erase(owner);
}

void Mixer::Gains(uint32_t owner, float gains[4]) const {
  // From the owner up: each transform found applies over what is below it.
  float m[4] = {1, 0, 0, 1};
  auto apply = [&m](const SoundTransform& t) {
    float o[4];
    Multiply(t, o);
    const float r[4] = {o[0] * m[0] + o[1] * m[2], o[0] * m[1] + o[1] * m[3], o[2] * m[0] + o[3] * m[2],
                        o[2] * m[1] + o[3] * m[3]};
    std::copy(r, r + 4, m);
  };
  // A bound on the walk: clips nest no deeper, and a bad chain cannot loop.
  constexpr int kMaxDepth = 256;
  uint32_t at = owner;
  for (int depth = 0; at != 0 && depth < kMaxDepth; ++depth) {
    auto found = transforms_.find(at);
    if (found != transforms_.end()) apply(found->second);
    auto up = parents_.find(at);
    at = up == parents_.end() ? 0 : up->second;
  }
  auto global = transforms_.find(0);
  if (global != transforms_.end()) apply(global->second);
  std::copy(m, m + 4, gains);
}

void Mixer::MixVoice(Voice& v, float* mix, size_t frames) {
  const DecodedSound& data = *v.data;
  const size_t sourceFrames = data.Frames();
  float g[4];
  Gains(v.owner, g);
  const auto& envelope = v.envelope;
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= v.end) {
      // An empty pass ends the voice whatever its loop count.
      if (--v.loopsLeft == 0 || v.start >= v.end) {
        v.done = v.ended = true;
        return;
      }
      v.position = v.start;
      v.cursor.Seek(v.start, data.rate2);
    }
    float left = 0, right = 0;
    if (v.cursor.index < sourceFrames) {
      v.cursor.Read(data.samples.data(), sourceFrames, data.channels, left, right);
    }
    if (!envelope.empty()) {
      // The envelope runs over the whole play, loops included, from the in point.
      const uint64_t at = v.start + v.elapsed;
      while (v.envelopeAt + 1 < envelope.size() && at >= envelope[v.envelopeAt + 1].position44) ++v.envelopeAt;
      const EnvelopePoint& a = envelope[v.envelopeAt];
      float levelLeft = a.left, levelRight = a.right;
      if (at > a.position44 && v.envelopeAt + 1 < envelope.size()) {
        const EnvelopePoint& b = envelope[v.envelopeAt + 1];
        const float t = float(at - a.position44) / float(b.position44 - a.position44);
        levelLeft += (float(b.left) - a.left) * t;
        levelRight += (float(b.right) - a.right) * t;
      }
      left *= levelLeft * (1.0f / 32768);
      right *= levelRight * (1.0f / 32768);
    }
    mix[2 * i] += g[0] * left + g[1] * right;
    mix[2 * i + 1] += g[2] * left + g[3] * right;
    ++v.position;
    ++v.elapsed;
    v.cursor.Step(data.rate2);
  }
  // Its last sample played in this buffer: it ends now, not a buffer later,
  // so that a sound started again on its completion follows without a gap.
  if (v.position >= v.end && v.loopsLeft <= 1) v.done = v.ended = true;
}

void Mixer::MixStream(uint32_t timeline, Stream& s, float* mix, size_t frames) {
  if (s.rate2 <= 0) return;
  float g[4];
  Gains(timeline, g);
  const size_t available = s.pending.size() / s.channels;
  const int16_t* samples = s.pending.data();
  size_t i = 0;
  for (; i < frames; ++i) {
    s.cursor.index = static_cast<size_t>(s.read - s.base);
    if (s.cursor.index >= available) break;
    float left, right;
    s.cursor.Read(samples, available, s.channels, left, right);
    mix[2 * i] += g[0] * left + g[1] * right;
    mix[2 * i + 1] += g[2] * left + g[3] * right;
    s.cursor.Step(s.rate2);
    s.read = s.base + s.cursor.index;
    ++s.played;
  }
  if (s.read == 0) return;
  while (s.marks.size() > 1 && s.marks[1].start < s.read) s.marks.pop_front();
  if (!s.marks.empty() && s.marks.front().start < s.read) s.current = s.marks.front().frame;
}

void Mixer::Render(int16_t* out, size_t frames) {
  std::lock_guard<std::mutex> hold(lock_);
  mix_.assign(frames * 2, 0.0f);
  for (auto& v : voices_) {
    if (!v->done) MixVoice(*v, mix_.data(), frames);
  }
  for (auto& v : voices_) {
    if (v->ended && finished_.size() < kMaxFinished) finished_.push_back({v->id, v->sound, v->owner});
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->done; }),
                voices_.end());
  for (auto& [timeline, stream] : streams_) MixStream(timeline, *stream, mix_.data(), frames);
  for (size_t i = 0; i < frames * 2; ++i) {
    const float value = muted_ ? 0.0f : std::clamp(mix_[i], -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(value));
  }
}

}  // namespace sound
