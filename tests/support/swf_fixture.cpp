#include "swf_fixture.h"

#include "swf_bytes.h"

std::string MakeSwf(uint32_t rgb, uint8_t framesPerSecond, uint16_t frames) {
  swftest::MovieSpec movie;
  movie.frameRate = static_cast<uint16_t>(framesPerSecond << 8);
  movie.frameCount = frames;
  movie.backgroundRgb = static_cast<int>(rgb & 0xFFFFFF);
  return swftest::MakeSwf(movie);
}
