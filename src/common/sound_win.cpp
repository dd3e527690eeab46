#include "common/sound_win.h"

#include <windows.h>
#include <mmsystem.h>

namespace {
DWORD SavedWaveVolume = 0;
}

void MuteWaveOut(bool mute) {
  HWAVEOUT device = reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(0));
  if (mute) {
    waveOutGetVolume(device, &SavedWaveVolume);
    waveOutSetVolume(device, 0);
  } else {
    waveOutSetVolume(device, SavedWaveVolume);
  }
}
