// Small SWF movies for the tests and benchmarks of the show.
#pragma once

#include <cstdint>
#include <string>

// An uncompressed movie: a 550 x 400 stage in the colour rgb (0xRRGGBB) and
// frames empty frames at framesPerSecond.
std::string MakeSwf(uint32_t rgb, uint8_t framesPerSecond, uint16_t frames);
