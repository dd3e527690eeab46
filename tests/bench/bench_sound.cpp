// CPU of the sound: 8 event sounds (ADPCM, PCM and MP3, looping, with pan and
// an envelope) plus one MP3 stream fed frame by frame, mixed in the output's
// 20 ms buffers. Prints the processor time per second of sound (the mixer
// runs on this one thread) and the share of one core; the aim is under 2%.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <time.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/sound/mixer.h"
#include "player/sound/sound_decode.h"
#include "player/sound/sound_output.h"
#include "../support/sound_stream_movie.h"

namespace {

std::string FixtureDir() {
  std::string here = __FILE__;
  here = here.substr(0, here.rfind('/')) + "/../fixtures/sound/";
#ifdef _WIN32
  here = "Z:" + here;  // the source tree through Wine's drive of the root
#endif
  return here;
}

std::vector<uint8_t> Read(const std::string& name) {
  std::ifstream in(FixtureDir() + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

sound::SoundFormat Format(int coding, int rateCode, bool stereo, bool is16Bit = true) {
  sound::SoundFormat f;
  f.coding = uint8_t(coding);
  f.rateCode = uint8_t(rateCode);
  f.stereo = stereo;
  f.is16Bit = is16Bit;
  return f;
}

std::vector<uint8_t> Tone(size_t samples, int bytesPerSample) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < samples; ++i) {
    const int v = int(12000 * std::sin(i * 0.05));
    if (bytesPerSample == 1) {
      bytes.push_back(uint8_t(128 + v / 256));
    } else {
      bytes.push_back(uint8_t(v & 0xFF));
      bytes.push_back(uint8_t((v >> 8) & 0xFF));
    }
  }
  return bytes;
}

// Long enough for a process clock that counts in 10 ms steps (Windows).
constexpr int kSeconds = 120;

// Processor time of the process (not the wall clock: the machine is shared),
// through POSIX's clock, which MinGW's threads library gives Windows too.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

template <typename Work>
double CpuMs(Work&& work) {
  const double start = ProcessCpuMs();
  work();
  return ProcessCpuMs() - start;
}

struct Scene {
  sound::Mixer mixer{sound::CreateSystemMp3Decoder};
  std::vector<int> sounds;
  soundtest::StreamMovie stream;

  Scene() {
    const auto adpcm22 = Read("adpcm4_22k_mono.bin");
    const auto adpcm11 = Read("adpcm4_11k_stereo.bin");
    const auto mp3 = Read("mp3_44k_stereo.bin");
    const auto pcm44 = Tone(44100 * 2, 2);
    const auto pcm11 = Tone(11025, 1);
    const auto pcm5 = Tone(5512, 2);
    sounds = {
        mixer.DefineSound(Format(1, 2, false), 16384, adpcm22.data(), adpcm22.size()),
        mixer.DefineSound(Format(1, 1, true), 12288, adpcm11.data(), adpcm11.size()),
        mixer.DefineSound(Format(2, 3, true), 44100, mp3.data(), mp3.size()),
        mixer.DefineSound(Format(3, 3, true), 44100, pcm44.data(), pcm44.size()),
        mixer.DefineSound(Format(3, 1, false, false), 11025, pcm11.data(), pcm11.size()),
        mixer.DefineSound(Format(0, 0, false), 5512, pcm5.data(), pcm5.size()),
        mixer.DefineSound(Format(1, 2, false), 16384, adpcm22.data(), adpcm22.size()),
        mixer.DefineSound(Format(2, 3, true), 44100, mp3.data(), mp3.size()),
    };
    stream = soundtest::ReadStreamMovie(Read("stream_mp3.swf"));
  }

  void Start() {
    for (size_t i = 0; i < sounds.size(); ++i) {
      sound::SoundInfo info;
      info.loopCount = 1000;
      if (i == 6) info.envelope = {{0, 0, 32768}, {44100, 32768, 0}, {88200, 16384, 16384}};
      mixer.StartSound(sounds[i], info, uint32_t(i + 1));
      if (i % 2) mixer.SetTransform(uint32_t(i + 1), sound::SoundTransform::FromPan(int(i) * 20 - 70, 60));
    }
    mixer.StreamHead(100, stream.format, stream.samplesPerBlock);
  }

  // kSeconds of sound in 20 ms buffers, the stream's blocks fed as its frames
  // come due. Returns the loudest sample: a silent run measured nothing.
  int Play(bool withStream) {
    int peak = 0;
    std::vector<int16_t> out(sound::kOutputBufferFrames * 2);
    const double framePeriod = 576.0 * 44100 / 22050;  // one MP3 frame per movie frame
    size_t frame = 0;
    double due = 0;
    for (size_t done = 0; done < size_t(kSeconds) * sound::kOutputRate; done += sound::kOutputBufferFrames) {
      while (withStream && due <= double(done + sound::kOutputBufferFrames)) {
        const auto& block = stream.blocks[frame % stream.blocks.size()];
        mixer.StreamBlock(100, int32_t(frame + 1), block.data(), block.size());
        ++frame;
        due += framePeriod;
      }
      mixer.Render(out.data(), sound::kOutputBufferFrames);
      for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
    }
    return peak;
  }
};

}  // namespace

int main() {
  if (Read("stream_mp3.swf").empty()) {
    std::printf("bench_sound: fixtures not found in %s\n", FixtureDir().c_str());
    return 1;
  }
  // Decoding the event sounds happens once, on first start.
  std::vector<double> decodes;
  for (int i = 0; i < 5; ++i) {
    Scene scene;
    decodes.push_back(CpuMs([&scene] {
      for (int s : scene.sounds) scene.mixer.SoundLength(s);
    }));
  }
  std::sort(decodes.begin(), decodes.end());
  std::printf("decode 8 event sounds once (ADPCM, PCM, 2 x 1 s MP3): %.2f ms of CPU\n", decodes[decodes.size() / 2]);

  struct Run {
    const char* what;
    bool events, stream;
  };
  const Run runs[] = {
      {"8 event sounds", true, false},
      {"MP3 stream alone (decode and mix)", false, true},
      {"8 event sounds + MP3 stream", true, true},
  };
  for (const Run& run : runs) {
    std::vector<double> times;
    int peak = 0;
    for (int i = 0; i < 5; ++i) {
      Scene scene;
      for (int s : scene.sounds) scene.mixer.SoundLength(s);
      if (run.events) scene.Start();
      scene.mixer.StreamHead(100, scene.stream.format, scene.stream.samplesPerBlock);
      times.push_back(CpuMs([&] { peak = scene.Play(run.stream); }));
    }
    std::sort(times.begin(), times.end());
    const double perSecond = times[times.size() / 2] / kSeconds;
    std::printf("%-36s %6.3f ms of CPU per second of sound = %.3f%% of one core (peak %d)\n", run.what,
                perSecond, perSecond / 10.0, peak);
  }
  return 0;
}
