// The whole player takes whatever a movie file holds, as the saver runs it:
// read, load, its scripts and its sound, play frames and draw each on a small
// stage, then jump back. Every run must end by the limits, whatever the
// movie's scripts loop or make.
#include <cstddef>
#include <cstdint>
#include <string>

#include "player/avm1/movie_scripts.h"
#include "player/movie_loader.h"
#include "player/renderer.h"
#include "player/sound/mixer.h"
#include "player/sound/movie_sound.h"
#include "player/sound/mp3_decoder.h"
#include "raster/surface.h"
#include "swf/movie.h"
#include "fuzz_script_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  swf::ReadOptions read;
  read.maxMovieBytes = 8u << 20;
  const swf::Movie movie = swf::ReadMovie(data, size, read);
  player::LoadOptions options;  // JPEG/PNG/GIF: decoders are fuzzed on their own
  auto loaded = player::LoadMovie(movie, options, nullptr);
  if (!loaded) return 0;
  player::MovieLimits limits;
  limits.maxObjects = 5000;
  loaded->SetLimits(limits);

  const avm1::Limits scriptLimits = FuzzScriptLimits();
  sound::Mixer mixer(sound::CreateSystemMp3Decoder);
  sound::MovieSound sound(mixer);
  sound.SetClockOutput([](const int16_t*, size_t) {});
  {
    avm1::MovieScripts scripts(*loaded, [](const std::string&) {}, scriptLimits);
    loaded->SetScriptHost(&scripts);
    loaded->SetSoundSink(&sound);
    sound.MovieLoaded(*loaded);

    raster::Surface surface(64, 48);
    player::Renderer renderer;
    for (int i = 0; i < 4; ++i) {
      loaded->Advance();
      renderer.Render(*loaded, surface, i == 0);
    }
    loaded->GotoFrame(loaded->Root(), 1, false);
    renderer.Render(*loaded, surface);
    sound.FlushClock();
    mixer.StopAll();
    loaded->SetSoundSink(nullptr);
    loaded->SetScriptHost(nullptr);
  }
  return 0;
}
