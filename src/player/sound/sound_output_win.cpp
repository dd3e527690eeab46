// waveOut with four 20 ms buffers, refilled from the mixer by a thread that
// waits on the device's event: the user-interface thread never feeds it, so
// a busy frame does not starve the speaker.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "common/scoped_win.h"
#include "player/sound/sound_output.h"

namespace sound {
namespace {

class WaveOutput : public SoundOutput {
 public:
  WaveOutput(Mixer& mixer, HWAVEOUT device, win::ScopedHandle event)
      : mixer_(mixer), device_(device), event_(std::move(event)) {
    for (int i = 0; i < kOutputBuffers; ++i) {
      samples_[i].assign(kOutputBufferFrames * 2, 0);
      WAVEHDR& header = headers_[i];
      header = WAVEHDR{};
      header.lpData = reinterpret_cast<LPSTR>(samples_[i].data());
      header.dwBufferLength = static_cast<DWORD>(kOutputBufferFrames * 4);
      waveOutPrepareHeader(device_, &header, sizeof header);
      // Marked done: the thread fills and queues every buffer at once.
      header.dwFlags |= WHDR_DONE;
    }
    thread_ = std::thread([this] { Run(); });
  }

  ~WaveOutput() override {
    stop_ = true;
    SetEvent(event_.Get());
    thread_.join();
    waveOutReset(device_);
    for (WAVEHDR& header : headers_) waveOutUnprepareHeader(device_, &header, sizeof header);
    waveOutClose(device_);
  }

 private:
  void Run() {
    while (!stop_) {
      for (int i = 0; i < kOutputBuffers && !stop_; ++i) {
        WAVEHDR& header = headers_[i];
        if (!(header.dwFlags & WHDR_DONE)) continue;
        mixer_.Render(samples_[i].data(), kOutputBufferFrames);
        header.dwFlags &= ~WHDR_DONE;
        if (waveOutWrite(device_, &header, sizeof header) != MMSYSERR_NOERROR) header.dwFlags |= WHDR_DONE;
      }
      WaitForSingleObject(event_.Get(), 100);
    }
  }

  Mixer& mixer_;
  HWAVEOUT device_;
  win::ScopedHandle event_;  // closed after the device that signals it
  WAVEHDR headers_[kOutputBuffers];
  std::vector<int16_t> samples_[kOutputBuffers];
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<SoundOutput> CreateSystemSoundOutput(Mixer& mixer) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = kOutputChannels;
  format.nSamplesPerSec = kOutputRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(kOutputChannels * 2);
  format.nAvgBytesPerSec = kOutputRate * format.nBlockAlign;
  win::ScopedHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  HWAVEOUT device = nullptr;
  if (event.Valid() &&
      waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(event.Get()), 0, CALLBACK_EVENT) ==
          MMSYSERR_NOERROR) {
    return std::make_unique<WaveOutput>(mixer, device, std::move(event));
  }
  // No device (or none that takes 44.1 kHz stereo): play on in silence.
  return CreateSilentOutput(mixer);
}

}  // namespace sound
