#include "common/random.h"

#include <chrono>

std::mt19937& SaverRandom() {
  static std::mt19937 generator;
  return generator;
}

void SeedSaverRandom() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  SaverRandom().seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

uint32_t RandomIndex(uint32_t count) {
  std::uniform_int_distribution<uint32_t> draw(0, count - 1);
  return draw(SaverRandom());
}
