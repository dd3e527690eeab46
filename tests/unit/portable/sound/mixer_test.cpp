// The mixer: event sounds with their sound info, streams in step with the
// frames, transforms, and what bad calls do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/sound/mixer.h"
#include "sound_test_support.h"

namespace {

using sound::Mixer;
using sound::SoundFormat;
using sound::SoundInfo;
using sound::SoundTransform;

// A 16-bit format at the given rate code; in the tests below, rate codes 0 to 3 stretch each
// source sample over 8, 4, 2 and 1 output frames.
SoundFormat Pcm16(int rateCode, bool stereo = false) {
  SoundFormat f;
  f.coding = 3;
  f.rateCode = static_cast<uint8_t>(rateCode);
  f.is16Bit = true;
  f.stereo = stereo;
  return f;
}

std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  for (int16_t s : samples) {
    // Low byte first, with the sign carried in the high byte by the shift.
    bytes.push_back(static_cast<uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  return bytes;
}

int DefineConstant(Mixer& mixer, int16_t value, size_t frames, int rateCode = 3, bool stereo = false) {
  // The frames value counts sample frames, so a stereo sound gets two copies of value per frame.
  const std::vector<uint8_t> bytes = Bytes16(std::vector<int16_t>(frames * (stereo ? 2 : 1), value));
  return mixer.DefineSound(Pcm16(rateCode, stereo), uint32_t(frames), bytes.data(), bytes.size());
}

std::vector<int16_t> Render(Mixer& mixer, size_t frames) {
  // Output is interleaved left and right, two int16 values per frame.
  std::vector<int16_t> out(frames * 2);
  mixer.Render(out.data(), frames);
  return out;
}

// Output frames that carry sound (either channel not zero).
size_t Audible(const std::vector<int16_t>& out) {
  size_t count = 0;
  // The test i + 1 < size keeps the pair read in range and ignores a trailing odd value.
  for (size_t i = 0; i + 1 < out.size(); i += 2) count += (out[i] != 0 || out[i + 1] != 0);
  return count;
}

TEST(SoundMixer, ResamplesEachRateToOutputRate) {
  // A ramp at each rate: every source sample lands on the output sample at
  // its time, and the ones between lie on the line.
  for (int rateCode = 0; rateCode < 4; ++rateCode) {
    Mixer mixer;
    std::vector<int16_t> ramp;
    for (int i = 0; i < 50; ++i) ramp.push_back(static_cast<int16_t>(i * 100 + 100));
    const std::vector<uint8_t> bytes = Bytes16(ramp);
    const int sound = mixer.DefineSound(Pcm16(rateCode), 50, bytes.data(), bytes.size());
    // Rate code 0 gives stretch 8, so 50 samples fill 400 output frames. At rate 1, output frame 6
    // expects 100 + 600 / 4 = 250, halfway between the samples 200 and 300.
    const int stretch = 8 >> rateCode;
    EXPECT_EQ(mixer.SoundLength(sound), 50u * stretch) << rateCode;
    ASSERT_NE(mixer.StartSound(sound, SoundInfo()), 0u);
    const std::vector<int16_t> out = Render(mixer, 50 * stretch + 10);
    EXPECT_EQ(Audible(out), 50u * stretch) << rateCode;
    // Only the first 49 * stretch frames are checked, since after the last source sample there is
    // no next one to draw the line to.
    for (int i = 0; i < 49 * stretch; ++i) {
      const double expected = 100 + 100.0 * i / stretch;
      ASSERT_NEAR(out[2 * i], expected, 0.5) << "rate " << rateCode << " sample " << i;
      // A mono sound is sent equally to both sides.
      ASSERT_EQ(out[2 * i], out[2 * i + 1]);
    }
  }
}

TEST(SoundMixer, StereoKeepsItsSides) {
  Mixer mixer;
  const std::vector<uint8_t> bytes = Bytes16({1000, -2000, 1000, -2000});
  const int sound = mixer.DefineSound(Pcm16(3, true), 2, bytes.data(), bytes.size());
  mixer.StartSound(sound, SoundInfo());
  // At rate code 3 each source frame is one output frame, so the two stereo frames come out
  // unchanged and the third is silent.
  EXPECT_EQ(Render(mixer, 3), (std::vector<int16_t>{1000, -2000, 1000, -2000, 0, 0}));
}

TEST(SoundMixer, LoopsAndInOutPoints) {
  struct Case {
    const char* what;
    uint16_t loops;
    bool hasIn, hasOut;
    uint32_t in, out;
    size_t audible;   // of 1000 frames of 44.1 kHz sound
    int64_t position; // after 150 output frames
  };
  const Case cases[] = {
      {"once", 1, false, false, 0, 0, 1000, 150},
      {"loop count 0 plays once", 0, false, false, 0, 0, 1000, 150},
      {"three loops", 3, false, false, 0, 0, 3000, 150},
      {"in point", 1, true, false, 400, 0, 600, 550},
      {"out point", 1, false, true, 0, 100, 100, -1},
      {"in and out, twice", 2, true, true, 100, 200, 200, 150},
      {"out point past the end", 1, false, true, 0, 99999, 1000, 150},
      {"in point past the end", 5, true, false, 99999, 0, 0, -1},
      {"out before in", 65535, true, true, 500, 100, 0, -1},
  };
  // VoicePosition counts source frames from the start of the sound, in point included. With in
  // 100, out 200 and two loops, the first pass takes 100 frames and the second 50, so it reads 100
  // + 50 = 150. A value of -1 means the voice has already ended.
  for (const Case& c : cases) {
    Mixer mixer;
    const int sound = DefineConstant(mixer, 1000, 1000);
    SoundInfo info;
    info.loopCount = c.loops;
    info.hasInPoint = c.hasIn;
    info.hasOutPoint = c.hasOut;
    info.inPoint = c.in;
    info.outPoint = c.out;
    const uint32_t voice = mixer.StartSound(sound, info);
    ASSERT_NE(voice, 0u) << c.what;
    std::vector<int16_t> out = Render(mixer, 150);
    EXPECT_EQ(mixer.VoicePosition(voice), c.position) << c.what;
    const std::vector<int16_t> rest = Render(mixer, 5000);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(Audible(out), c.audible) << c.what;
    const auto finished = mixer.TakeFinished();
    // Exactly one finish is reported even when an empty range made nothing audible.
    ASSERT_EQ(finished.size(), 1u) << c.what;
    EXPECT_EQ(finished[0].voice, voice);
    EXPECT_EQ(finished[0].sound, sound);
    EXPECT_FALSE(mixer.IsPlaying(sound));
  }
}

TEST(SoundMixer, EnvelopeLevels) {
  struct Case {
    const char* what;
    std::vector<sound::EnvelopePoint> points;
    size_t at;
    int left, right;
  };
  const Case cases[] = {
      {"full", {{0, 32768, 32768}}, 10, 16384, 16384},
      {"half left, silent right", {{0, 16384, 0}}, 10, 8192, 0},
      {"before the first point: its level", {{100, 0, 32768}}, 10, 0, 16384},
      {"halfway up a ramp", {{0, 0, 0}, {200, 32768, 32768}}, 100, 8192, 8192},
      {"after the last point: its level", {{0, 0, 0}, {200, 32768, 16384}}, 500, 16384, 8192},
      {"fade out on the second loop", {{0, 32768, 32768}, {1000, 32768, 32768}, {1500, 0, 0}}, 1250, 8192, 8192},
  };
  // Each point is a position plus left and right levels, where 32768 is full, so a constant 16384
  // at level 16384 gives 8192. Positions run on through the loops, so 1250 lies halfway down the
  // ramp from 1000 to 1500 in the second pass.
  for (const Case& c : cases) {
    Mixer mixer;
    const int sound = DefineConstant(mixer, 16384, 1000);
    SoundInfo info;
    info.loopCount = 2;
    info.envelope = c.points;
    mixer.StartSound(sound, info);
    const std::vector<int16_t> out = Render(mixer, 2000);
    EXPECT_NEAR(out[2 * c.at], c.left, 1) << c.what;
    EXPECT_NEAR(out[2 * c.at + 1], c.right, 1) << c.what;
  }
}

TEST(SoundMixer, StopAndNoMultiple) {
  Mixer mixer;
  const int a = DefineConstant(mixer, 1000, 1000);
  const int b = DefineConstant(mixer, 100, 1000);
  SoundInfo once;
  SoundInfo noMultiple;
  noMultiple.syncNoMultiple = true;
  SoundInfo stop;
  stop.syncStop = true;

  EXPECT_NE(mixer.StartSound(a, once), 0u);
  EXPECT_NE(mixer.StartSound(a, once), 0u) << "a second instance plays beside the first";
  EXPECT_EQ(mixer.StartSound(a, noMultiple), 0u);
  EXPECT_NE(mixer.StartSound(b, noMultiple), 0u);
  // Two instances of a at 1000 and one of b at 100 add up to 2100, so the refused no-multiple
  // start of a added nothing.
  EXPECT_EQ(Render(mixer, 1)[0], 2100);
  EXPECT_EQ(mixer.StartSound(a, stop), 0u) << "a stop starts nothing";
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
  // Both instances of a went with the one stop, leaving b's 100.
  EXPECT_EQ(Render(mixer, 1)[0], 100);
  EXPECT_TRUE(mixer.TakeFinished().empty()) << "stopped sounds do not complete";
  EXPECT_NE(mixer.StartSound(a, noMultiple), 0u) << "no-multiple plays once the others stopped";
}

TEST(SoundMixer, TransformsVolumeAndPan) {
  struct Case {
    const char* what;
    SoundTransform global, owner;
    bool stereo;
    int left, right;  // from a sound of 10000 left (and 2000 right when stereo)
    SoundTransform parent = SoundTransform();  // of the owner's parent clip
  };
  const SoundTransform plain;
  auto t = [](int ll, int lr, int rr, int rl, int volume) {
    SoundTransform x;
    x.ll = ll, x.lr = lr, x.rr = rr, x.rl = rl, x.volume = volume;
    return x;
  };
  // Mix to mono sends half of each side to both, giving (10000 + 2000) / 2 = 6000; volume 1000
  // would make 100000, which clips to 32767.
  const Case cases[] = {
      {"untouched", plain, plain, false, 10000, 10000},
      {"owner volume 50", plain, SoundTransform::FromPan(0, 50), false, 5000, 5000},
      {"global volume 50 over owner 50", SoundTransform::FromPan(0, 50), SoundTransform::FromPan(0, 50), false, 2500,
       2500},
      {"pan 100: right only", plain, SoundTransform::FromPan(100), false, 0, 10000},
      {"pan -50", plain, SoundTransform::FromPan(-50), false, 10000, 5000},
      {"volume above 100", plain, SoundTransform::FromPan(0, 200), false, 20000, 20000},
      {"stereo untouched", plain, plain, true, 10000, 2000},
      {"swap sides", plain, t(0, 100, 0, 100, 100), true, 2000, 10000},
      {"mix to mono", plain, t(50, 50, 50, 50, 100), true, 6000, 6000},
      {"loud clips", plain, SoundTransform::FromPan(0, 1000), false, 32767, 32767},
      {"parent volume 50", plain, plain, false, 5000, 5000, SoundTransform::FromPan(0, 50)},
      {"global, parent and owner 50", SoundTransform::FromPan(0, 50), SoundTransform::FromPan(0, 50), false, 1250,
       1250, SoundTransform::FromPan(0, 50)},
      {"owner swaps, then the parent pans right", plain, t(0, 100, 0, 100, 100), true, 0, 10000,
       SoundTransform::FromPan(100)},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    const std::vector<uint8_t> bytes = Bytes16(c.stereo ? std::vector<int16_t>{10000, 2000}
                                                        : std::vector<int16_t>{10000});
    const int sound = mixer.DefineSound(Pcm16(3, c.stereo), 1, bytes.data(), bytes.size());
    // Id 0 holds the global transform, 7 the sound's owner and 3 the owner's parent. Volumes
    // multiply, so three of 50 give 10000 / 8 = 1250. The owner acts before the parent: swapping
    // 10000 and 2000, then panning right, leaves 0 and 10000.
    mixer.SetTransform(0, c.global);
    mixer.SetTransform(7, c.owner);
    mixer.SetTransform(3, c.parent);
    mixer.SetParent(7, 3);
    mixer.StartSound(sound, SoundInfo(), 7);
    const std::vector<int16_t> out = Render(mixer, 1);
    EXPECT_EQ(out[0], c.left) << c.what;
    EXPECT_EQ(out[1], c.right) << c.what;
  }
}

TEST(SoundMixer, PanReadsBack) {
  // FromPan and Pan round-trip across -100 to 100, and a pan beyond that reads back as 100.
  for (int pan : {-100, -30, 0, 45, 100}) EXPECT_EQ(SoundTransform::FromPan(pan).Pan(), pan);
  EXPECT_EQ(SoundTransform::FromPan(400).Pan(), 100);
}

TEST(SoundMixer, MuteStopAllAndClear) {
  Mixer mixer;
  const int sound = DefineConstant(mixer, 1000, 1000);
  mixer.StartSound(sound, SoundInfo());
  mixer.SetMuted(true);
  EXPECT_EQ(Audible(Render(mixer, 100)), 0u);
  mixer.SetMuted(false);
  // The first voice started has id 1, and the 100 frames rendered while muted still moved it to
  // 100.
  EXPECT_EQ(mixer.VoicePosition(1), 100) << "muted sounds play on";
  EXPECT_EQ(Audible(Render(mixer, 100)), 100u);
  mixer.StopAll();
  EXPECT_EQ(Audible(Render(mixer, 100)), 0u);
  EXPECT_NE(mixer.StartSound(sound, SoundInfo()), 0u) << "definitions survive StopAll";
  mixer.Clear();
  EXPECT_EQ(mixer.StartSound(sound, SoundInfo()), 0u) << "not after Clear";
}

TEST(SoundMixer, BadCallsStartNothing) {
  Mixer mixer;
  const int sound = DefineConstant(mixer, 1000, 10);
  // Id 0, the id after the last one defined and a negative id all start nothing.
  EXPECT_EQ(mixer.StartSound(0, SoundInfo()), 0u);
  EXPECT_EQ(mixer.StartSound(sound + 1, SoundInfo()), 0u);
  EXPECT_EQ(mixer.StartSound(-5, SoundInfo()), 0u);
  EXPECT_EQ(mixer.SoundLength(99), 0u);
  // Stream calls on stream 3, which never got a head, are ignored and leave it reporting -1.
  mixer.StreamBlock(3, 1, nullptr, 0);
  mixer.StopStream(3);
  EXPECT_EQ(mixer.StreamFrame(3), -1);
  for (size_t i = 0; i < Mixer::kMaxVoices; ++i) EXPECT_NE(mixer.StartSound(sound, SoundInfo()), 0u);
  EXPECT_EQ(mixer.StartSound(sound, SoundInfo()), 0u) << "voices are bounded";
  // A length of 0xFFFFFFFF frames with no data and 65535 loops still renders silence and reports
  // its finish within 10 output frames, so its voice ends at once despite the loop count.
  const int silent = mixer.DefineSound(Pcm16(3), 0xFFFFFFFF, nullptr, 0);
  SoundInfo loops;
  loops.loopCount = 65535;
  // StopAll frees the voices filled above; without it the start below would be refused.
  mixer.StopAll();
  EXPECT_NE(mixer.StartSound(silent, loops), 0u);
  EXPECT_EQ(Audible(Render(mixer, 10)), 0u);
  EXPECT_EQ(mixer.TakeFinished().size(), 1u);
}

// A PCM stream at 11 kHz, 10 frames per second: 1102 or 1103 samples a block,
// each block a constant of its frame number.
TEST(SoundMixer, StreamFollowsFramesAndReportsItsPlace) {
  Mixer mixer;
  SoundFormat format = Pcm16(1);
  mixer.StreamHead(9, format, 1102);
  EXPECT_EQ(mixer.StreamFrame(9), -1);
  size_t fed = 0;
  for (int frame = 1; frame <= 10; ++frame) {
    // At 11025 samples a second and 10 frames a second, each frame gets 1102.5 samples, so the
    // cumulative cut gives blocks of 1102, 1103, 1102 and so on; at rate code 1 each sample spans
    // four output frames.
    const size_t upTo = size_t(frame) * 11025 / 10;
    const std::vector<uint8_t> block = Bytes16(std::vector<int16_t>(upTo - fed, int16_t(frame * 100)));
    fed = upTo;
    mixer.StreamBlock(9, frame, block.data(), block.size());
    if (frame == 1) EXPECT_EQ(mixer.StreamFrame(9), -1) << "queued, not yet heard";
    const std::vector<int16_t> out = Render(mixer, 4410);
    // After each 4410-frame render, the stream reports the frame whose block is sounding, which is
    // the one just fed.
    EXPECT_EQ(mixer.StreamFrame(9), frame);
    EXPECT_EQ(out[2 * 2000], frame * 100);
    // A block a few samples short of its frame leaves that much silence.
    EXPECT_NEAR(mixer.StreamPlayed(9), frame * 4410, 4 * frame);
  }
  // Drawing falls behind: two blocks arrive before their time is played, and
  // the stream says which frame is sounding.
  for (int frame = 11; frame <= 12; ++frame) {
    const std::vector<uint8_t> block = Bytes16(std::vector<int16_t>(1102, int16_t(frame * 100)));
    mixer.StreamBlock(9, frame, block.data(), block.size());
  }
  // Frame 11's 1102 samples fill 4408 output frames, so rendering 4510 ends inside frame 12's
  // block.
  Render(mixer, 4410 + 100);
  EXPECT_EQ(mixer.StreamFrame(9), 12);
  // Starved: silence, the place stays.
  const int64_t before = mixer.StreamPlayed(9);
  const std::vector<int16_t> out = Render(mixer, 10000);
  // Only frames with stream data count as played, so the count grows by exactly the audible frames
  // and stops when the data runs out.
  EXPECT_EQ(int64_t(Audible(out)), mixer.StreamPlayed(9) - before);
  EXPECT_EQ(mixer.StreamFrame(9), 12);
  // A goto stops it; the next block starts it afresh.
  mixer.StopStream(9);
  EXPECT_EQ(mixer.StreamFrame(9), -1);
  const std::vector<uint8_t> block = Bytes16(std::vector<int16_t>(1102, 500));
  // No new head is sent: the format given to StreamHead still holds after the stop.
  mixer.StreamBlock(9, 5, block.data(), block.size());
  EXPECT_EQ(Render(mixer, 10)[0], 500);
  EXPECT_EQ(mixer.StreamFrame(9), 5);
}

TEST(SoundMixer, StreamTransformIsItsTimelines) {
  Mixer mixer;
  mixer.StreamHead(4, Pcm16(3), 100);
  const std::vector<uint8_t> block = Bytes16(std::vector<int16_t>(100, 8000));
  mixer.StreamBlock(4, 1, block.data(), block.size());
  // The stream takes the transform of its own id, so pan 100 at volume 50 turns 8000 into 0 on the
  // left and 4000 on the right.
  mixer.SetTransform(4, SoundTransform::FromPan(100, 50));
  const std::vector<int16_t> out = Render(mixer, 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 4000);
}

TEST(SoundMixer, StreamFedWithoutPlayingStaysBounded) {
  Mixer mixer;
  mixer.StreamHead(1, Pcm16(3), 4410);
  const std::vector<uint8_t> block = Bytes16(std::vector<int16_t>(4410, 1));
  // Each block is 4410 samples at rate code 3, a tenth of a second of output, and none of them is
  // played while the 2000 are fed.
  for (int frame = 1; frame <= 2000; ++frame) mixer.StreamBlock(1, frame, block.data(), block.size());
  Render(mixer, 1);
  // Ten seconds kept: the frame heard is ten seconds before the last one.
  EXPECT_EQ(mixer.StreamFrame(1), 2000 - 100 + 1);
}

}  // namespace
