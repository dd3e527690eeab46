#pragma once

// Silences wave-out device 0 for the time of the show (true), and gives it back
// the volume it had (false). Without a wave device nothing happens.
void MuteWaveOut(bool mute);
