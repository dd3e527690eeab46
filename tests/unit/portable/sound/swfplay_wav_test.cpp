// The demo saver's soundtrack as an author checks it: swfplay plays the demo's
// greeting movie and writes its mixed sound, 16-bit stereo at 44.1 kHz, one
// frame period of sound per frame, the chime heard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo_movies.h"

namespace fs = std::filesystem;

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

class SwfplayWav : public testing::Test {
 protected:
  SwfplayWav() : folder_(fs::temp_directory_path() / ("swfplay-wav-" + std::to_string(getpid()))) {
    fs::create_directories(folder_);
  }
  ~SwfplayWav() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

TEST_F(SwfplayWav, TheDemoGreetingSoundsItsChime) {
  const fs::path movie = folder_ / "Greeting.swf";
  const fs::path wav = folder_ / "out.wav";
  {
    const std::vector<uint8_t> bytes = demo::GreetingMovie().Finish('C');
    std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  // 36 frames at 24 a second: a second and a half.
  const std::string command =
      std::string(SWFPLAY_PATH) + " '" + movie.string() + "' --frames 36 --wav '" + wav.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream in(wav, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(b.size(), 44u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Le16(b, 22), 2) << "stereo";
  EXPECT_EQ(Le32(b, 24), 44100u);
  EXPECT_EQ(Le16(b, 34), 16) << "bits";
  const uint32_t data = Le32(b, 40);
  EXPECT_EQ(data, 36u * 44100 / 24 * 4) << "a frame period of sound per frame";
  ASSERT_EQ(b.size(), 44u + data);

  // The chime falls from its start: loud in the first quarter second,
  // fainter after a second, never clipped.
  auto peak = [&b](double from, double to) {
    int most = 0;
    for (size_t i = size_t(from * 44100) * 4; i < size_t(to * 44100) * 4 && i + 1 < b.size() - 44; i += 2) {
      most = std::max(most, std::abs(int(int16_t(Le16(b, 44 + i)))));
    }
    return most;
  };
  const int early = peak(0, 0.25), late = peak(1.25, 1.5);
  EXPECT_GT(early, 8000);
  EXPECT_LT(early, 32767);
  EXPECT_GT(late, 0);
  EXPECT_LT(late, early / 4);
}

}  // namespace
