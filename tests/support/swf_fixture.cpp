#include "swf_fixture.h"

std::string MakeSwf(uint32_t rgb, uint8_t framesPerSecond, uint16_t frames) {
  // The stage rectangle: 5 bits of size, then four 15-bit values in twips.
  const uint32_t values[4] = {0, 550 * 20, 0, 400 * 20};
  std::string rect;
  uint32_t buffer = 0;
  int used = 0;
  auto put = [&](uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      buffer = (buffer << 1) | ((value >> i) & 1);
      if (++used == 8) {
        rect += static_cast<char>(buffer);
        buffer = 0;
        used = 0;
      }
    }
  };
  put(15, 5);
  for (uint32_t v : values) put(v, 15);
  if (used > 0) rect += static_cast<char>(buffer << (8 - used));

  auto u16 = [](uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
  auto tag = [&](uint32_t code, const std::string& body) { return u16((code << 6) | body.size()) + body; };
  std::string body = rect + std::string{0, static_cast<char>(framesPerSecond)} + u16(frames);
  body += tag(9, std::string{static_cast<char>((rgb >> 16) & 0xFF), static_cast<char>((rgb >> 8) & 0xFF),
                             static_cast<char>(rgb & 0xFF)});
  for (uint16_t i = 0; i < frames; ++i) body += tag(1, "");
  body += tag(0, "");
  const uint32_t length = static_cast<uint32_t>(8 + body.size());
  std::string file = "FWS";
  file += static_cast<char>(6);
  for (int i = 0; i < 4; ++i) file += static_cast<char>((length >> (8 * i)) & 0xFF);
  return file + body;
}
