// The movie's sound: event sounds, one stream per timeline, volume and pan
// per owner, mixed to 44.1 kHz 16-bit stereo. The player hands it sounds and
// stream blocks on its thread; an output pulls Render on its own: every
// member takes the mixer's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "player/sound/mp3_decoder.h"
#include "player/sound/sound_decode.h"
#include "player/sound/sound_format.h"

namespace sound {

// How much of each input channel goes to each speaker, in percent (the
// ActionScript transform object: ll is left into left, lr left into right),
// and a volume in percent over both.
struct SoundTransform {
  int ll = 100;
  int lr = 0;
  int rr = 100;
  int rl = 0;
  int volume = 100;

  // setPan: -100 all left, 100 all right; the far side is turned down.
  static SoundTransform FromPan(int pan, int volume = 100);
  int Pan() const;
};

// A voice that played to its end (not one that was stopped): the player
// turns it into onSoundComplete.
struct FinishedSound {
  uint32_t voice = 0;
  int sound = 0;
  uint32_t owner = 0;
};

class Mixer {
 public:
  // At most this many event sounds at once; StartSound refuses more.
  static constexpr size_t kMaxVoices = 32;

  // mp3: the platform's MP3 decoder (CreateSystemMp3Decoder); without one,
  // MP3 sounds are silent.
  explicit Mixer(Mp3DecoderFactory mp3 = nullptr);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // --- The movie's sounds (DefineSound). The bytes are copied and decoded on
  // first use. Returns the handle (from 1) that the other members take.
  int DefineSound(const SoundFormat& format, uint32_t sampleCount, const uint8_t* data, size_t size);
  // Its length in 44.1 kHz samples; 0 for an unknown handle or silent data.
  uint32_t SoundLength(int sound);

  // --- Event sounds. owner names whose transform applies (0: the global one
  // alone). Returns the voice (from 1), or 0 when nothing started: a stop, a
  // no-multiple sound already playing, an unknown handle, no free voice.
  uint32_t StartSound(int sound, const SoundInfo& info, uint32_t owner = 0);
  void StopSound(int sound);  // every voice of the sound
  void StopVoice(uint32_t voice);
  void StopOwner(uint32_t owner);  // every event voice of the owner
  bool IsPlaying(int sound) const;
  // How far the voice is into its sound, in 44.1 kHz samples (its in point
  // included, counted afresh on each loop); -1 once it has ended.
  int64_t VoicePosition(uint32_t voice) const;

  // --- Streams: one per timeline, which the player names. Blocks follow one
  // another without a gap until StopStream (a goto, a stop, a removed clip),
  // after which the next block starts the stream afresh. The timeline is also
  // the stream's owner for SetTransform.
  void StreamHead(uint32_t timeline, const SoundFormat& format, uint16_t samplesPerBlock);
  void StreamBlock(uint32_t timeline, int32_t frame, const uint8_t* data, size_t size);
  void StopStream(uint32_t timeline);
  // The frame whose block is sounding now: a timeline behind it drops frames
  // to catch up. -1 without a stream or before its first block sounds.
  int32_t StreamFrame(uint32_t timeline) const;
  // 44.1 kHz samples the stream has played since it (re)started.
  int64_t StreamPlayed(uint32_t timeline) const;

  // --- Volume and pan. Owner 0 is the global transform, applied over all.
  // An owner's transform holds for the owners below it too: the player
  // names each owner's parent (the clip tree), and a sound hears its owner's
  // transform, then each parent's up the tree, then the global one.
  void SetTransform(uint32_t owner, const SoundTransform& transform);
  void SetParent(uint32_t owner, uint32_t parent);
  void ForgetParent(uint32_t owner);  // its clip left the tree
  SoundTransform Transform(uint32_t owner) const;
  void SetMuted(bool muted);
  bool Muted() const;
  // The show's end, a rewind: every voice and stream stops; sounds stay defined.
  void StopAll();
  // A new movie: also forgets the sounds, streams and transforms.
  void Clear();

  // Voices that ended by themselves since the last call.
  std::vector<FinishedSound> TakeFinished();

  // Mixes `frames` stereo sample pairs into out (2 * frames values) and moves
  // every voice and stream on by as much.
  void Render(int16_t* out, size_t frames);

 private:
  struct Sound;
  struct Voice;
  struct Stream;

  const DecodedSound* Decoded(int sound);  // nullptr for an unknown handle
  void MixVoice(Voice& voice, float* mix, size_t frames);
  void MixStream(uint32_t timeline, Stream& stream, float* mix, size_t frames);
  void Gains(uint32_t owner, float gains[4]) const;

  mutable std::mutex lock_;
  Mp3DecoderFactory mp3_;
  std::vector<std::unique_ptr<Sound>> sounds_;
  std::vector<std::unique_ptr<Voice>> voices_;
  std::map<uint32_t, std::unique_ptr<Stream>> streams_;
  std::map<uint32_t, SoundTransform> transforms_;
  std::map<uint32_t, uint32_t> parents_;
  std::vector<FinishedSound> finished_;
  std::vector<float> mix_;
  uint32_t nextVoice_ = 1;
  bool muted_ = false;
};

}  // namespace sound
