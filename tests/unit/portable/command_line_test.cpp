#include "startup/command_line.h"

#include <gtest/gtest.h>

namespace {

constexpr uintptr_t kForeground = 0x1234;

struct Case {
  const char* commandLine;
  int32_t mode;
  int32_t parent;
  uintptr_t foreground;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.commandLine << '"'; }

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, SelectsModeAndHandle) {
  const Case& c = GetParam();
  const TSaverRunState state =
      ParseCommandLine(SplitCommandLine(c.commandLine), [] { return kForeground; });
  EXPECT_EQ(state.RunMode, c.mode) << c.commandLine;
  EXPECT_EQ(state.ParentWindow, c.parent) << c.commandLine;
  EXPECT_EQ(state.PreviousForegroundWindow, c.foreground) << c.commandLine;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLine,
    ::testing::Values(
        Case{"saver.scr", rmDefault, 0, 0},
        Case{"\"C:\\Savers\\Night Sky.scr\"", rmDefault, 0, 0},
        Case{"saver.scr /c", rmConfigure, 0, 0},
        Case{"saver.scr /C", rmConfigure, 0, 0},
        Case{"saver.scr /c:4711", rmConfigure, 0, 0},
        Case{"saver.scr /c 99", rmConfigure, 0, 0},
        Case{"saver.scr /s", rmShow, 0, kForeground},
        Case{"saver.scr /S", rmShow, 0, kForeground},
        Case{"saver.scr -s", rmShow, 0, kForeground},
        Case{"saver.scr /x", rmShow, 0, kForeground},
        Case{"saver.scr /p 1234", rmPreview, 1234, 0},
        Case{"saver.scr /P 1234", rmPreview, 1234, 0},
        Case{"saver.scr -p $4D2", rmPreview, 1234, 0},
        Case{"saver.scr /p 0x4d2", rmPreview, 1234, 0},
        Case{"saver.scr /p x4D2", rmPreview, 1234, 0},
        Case{"saver.scr /p -5", rmPreview, -5, 0},
        Case{"saver.scr /p abc", rmPreview, 0, 0},
        Case{"saver.scr /p 99999999999", rmPreview, 0, 0},
        Case{"saver.scr /p", rmDefault, 0, 0},
        Case{"saver.scr /a 1234", rmChangePassword, 1234, 0},
        Case{"saver.scr /A 1234", rmChangePassword, 1234, 0},
        Case{"saver.scr /a", rmDefault, 0, 0},
        Case{"saver.scr /a xyz", rmChangePassword, 0, 0},
        Case{"saver.scr \"/p\" \"1234\"", rmPreview, 1234, 0},
        // One character: nothing after the switch character is read.
        Case{"saver.scr /", rmShow, 0, kForeground},
        Case{"saver.scr p", rmShow, 0, kForeground},
        Case{"saver.scr \"\"", rmShow, 0, kForeground}));

TEST(CommandLineSplit, QuotesGroupAndBlanksSeparate) {
  EXPECT_EQ(SplitCommandLine("\"C:\\My Savers\\a b.scr\"  /p   42 "),
            (std::vector<std::string>{"/p", "42"}));
  EXPECT_EQ(SplitCommandLine("a.scr x\"y z\"w"), (std::vector<std::string>{"xy zw"}));
  EXPECT_TRUE(SplitCommandLine("").empty());
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

TEST(CommandLineSplit, ForegroundAskedOnlyForTheShow) {
  int asked = 0;
  ParseCommandLine({"/c"}, [&] { ++asked; return uintptr_t{0}; });
  ParseCommandLine({"/p", "1"}, [&] { ++asked; return uintptr_t{0}; });
  EXPECT_EQ(asked, 0);
  ParseCommandLine({"/s"}, [&] { ++asked; return uintptr_t{0}; });
  EXPECT_EQ(asked, 1);
}

}  // namespace
