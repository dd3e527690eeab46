// The process's one uniform random generator, seeded from the clock.
#pragma once

#include <cstdint>
#include <random>

std::mt19937& SaverRandom();
void SeedSaverRandom();
// A uniform draw from 0 to count - 1; count must be above 0.
uint32_t RandomIndex(uint32_t count);
