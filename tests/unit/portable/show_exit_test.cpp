#include "show/cursor_keeper.h"
#include "show/exit_conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kWmKeyUp = 0x101;
constexpr uint32_t kWmChar = 0x102;
constexpr uint32_t kWmLButtonDblClk = 0x203;
constexpr uint32_t kWmRButtonDblClk = 0x206;
constexpr uint32_t kWmMButtonDown = 0x207;
constexpr uint32_t kWmMouseWheel = 0x20A;
constexpr uint32_t kWmLButtonUp = 0x202;
constexpr uint32_t kWmPaint = 0x0F;
constexpr uint32_t kWmTimer = 0x113;
constexpr uint64_t kVkA = 'A';
constexpr uint64_t kVkSpace = 0x20;

// Settings by letter: M MouseMove, P MousePress, K KeyboardPress, C ShowCursor,
// E OnlyEscKeyExit; the letters absent are false.
TExitSettings Settings(const std::string& letters) {
  TExitSettings s;
  s.MouseMove = letters.find('M') != std::string::npos;
  s.MousePress = letters.find('P') != std::string::npos;
  s.KeyboardPress = letters.find('K') != std::string::npos;
  s.ShowCursor = letters.find('C') != std::string::npos;
  s.OnlyEscKeyExit = letters.find('E') != std::string::npos;
  return s;
}

TEST(ShowExit, DecisionTable) {
  struct {
    const char* settings;
    uint32_t message;
    uint64_t wParam;
    bool attempt;
    bool handled;
  } cases[] = {
      // The defaults: buttons and keys end the show, moves never.
      {"PK", kWmKeyDown, kVkA, true, false},
      {"PK", kWmSysKeyDown, kVkSpace, true, false},
      {"PK", kWmLButtonDown, 0, true, true},
      {"PK", kWmRButtonDown, 0, true, true},
      {"PK", kWmMouseMove, 0, false, false},
      // Keys off: only buttons.
      {"P", kWmKeyDown, kVkA, false, false},
      {"P", kWmLButtonDown, 0, true, true},
      // Buttons off: only keys; the press reaches the movie.
      {"K", kWmLButtonDown, 0, false, false},
      {"K", kWmKeyDown, kVkEscape, true, false},
      // Everything off: any key, never the mouse.
      {"", kWmKeyDown, kVkA, true, false},
      {"", kWmSysKeyDown, kVkA, true, false},
      {"", kWmLButtonDown, 0, false, false},
      {"", kWmMouseMove, 0, false, false},
      // Only moves: keys and buttons do nothing.
      {"M", kWmKeyDown, kVkA, false, false},
      {"M", kWmRButtonDown, 0, false, false},
      // Only Escape, whatever else is set.
      {"MPKCE", kWmKeyDown, kVkEscape, true, false},
      {"MPKCE", kWmSysKeyDown, kVkEscape, true, false},
      {"MPKCE", kWmKeyDown, kVkA, false, false},
      {"MPKE", kWmLButtonDown, 0, false, false},
      {"E", kWmMouseMove, 0, false, false},
      {"E", kWmKeyDown, kVkA, false, false},
      // Cursor shown: the mouse is ignored, every key ends it.
      {"C", kWmKeyDown, kVkA, true, false},
      {"MPC", kWmLButtonDown, 0, false, false},
      {"MPKC", kWmMouseMove, 0, false, false},
      // Never an attempt.
      {"MPK", kWmMButtonDown, 0, false, false},
      {"MPK", kWmMouseWheel, 0, false, false},
      {"MPK", kWmKeyUp, kVkA, false, false},
      {"MPK", kWmChar, kVkA, false, false},
      {"MPK", kWmLButtonDblClk, 0, false, false},
      {"MPK", kWmRButtonDblClk, 0, false, false},
      {"MPK", kWmLButtonUp, 0, false, false},
      {"MPK", kWmPaint, 0, false, false},
      {"MPK", kWmTimer, 1, false, false},
      // The system's start of a screen saver is swallowed, compared whole.
      {"", kWmSysCommand, kScScreenSave, false, true},
      {"MPKCE", kWmSysCommand, kScScreenSave, false, true},
      {"PK", kWmSysCommand, kScScreenSave + 1, false, false},
      {"PK", kWmSysCommand, kScScreenSave | 0xF, false, false},
      {"PK", kWmSysCommand, 0xF060, false, false},  // close
  };
  for (const auto& c : cases) {
    int32_t allowance = 0;  // so that a move that counts would end the show
    const TInputVerdict v = JudgeShowInput(c.message, c.wParam, Settings(c.settings), allowance);
    EXPECT_EQ(v.exitAttempt, c.attempt) << c.settings << " message " << std::hex << c.message;
    EXPECT_EQ(v.handled, c.handled) << c.settings << " message " << std::hex << c.message;
  }
}

TEST(ShowExit, NoExitConditionSetIgnoresShowCursor) {
  EXPECT_TRUE(NoExitConditionSet(Settings("")));
  EXPECT_TRUE(NoExitConditionSet(Settings("C")));
  for (const char* s : {"M", "P", "K", "E"}) EXPECT_FALSE(NoExitConditionSet(Settings(s))) << s;
}

TEST(ShowExit, TwentyMovesAreAbsorbedTheTwentyFirstEnds) {
  TExitWatch watch;
  int attempts = 0;
  bool allow = false;
  auto tryExit = [&] {
    ++attempts;
    return allow;
  };
  const TExitSettings onlyMoves = Settings("M");
  for (int i = 0; i < 20; ++i) watch.OnMessage(kWmMouseMove, 0, onlyMoves, tryExit);
  EXPECT_EQ(attempts, 0);
  EXPECT_EQ(watch.Allowance(), 0);
  watch.OnMessage(kWmMouseMove, 0, onlyMoves, tryExit);
  EXPECT_EQ(attempts, 1) << "the 21st move";
  EXPECT_FALSE(watch.Closing());

  // A refused attempt gives back the whole tolerance.
  EXPECT_EQ(watch.Allowance(), kMouseMoveAllowance);
  for (int i = 0; i < 20; ++i) watch.OnMessage(kWmMouseMove, 0, onlyMoves, tryExit);
  EXPECT_EQ(attempts, 1);

  // The mouse timer's reset: a slow drift never ends it.
  watch.ResetAllowance();
  for (int i = 0; i < 20; ++i) watch.OnMessage(kWmMouseMove, 0, onlyMoves, tryExit);
  EXPECT_EQ(attempts, 1);

  allow = true;
  watch.OnMessage(kWmMouseMove, 0, onlyMoves, tryExit);
  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(watch.Closing());
}

TEST(ShowExit, InputAfterTheDecisionToCloseStartsNoOtherAttempt) {
  TExitWatch watch;
  int attempts = 0;
  auto tryExit = [&] {
    ++attempts;
    return true;
  };
  const TExitSettings defaults;
  EXPECT_FALSE(watch.OnMessage(kWmKeyDown, kVkA, defaults, tryExit));
  EXPECT_TRUE(watch.Closing());
  EXPECT_FALSE(watch.OnMessage(kWmKeyDown, kVkA, defaults, tryExit));
  EXPECT_FALSE(watch.OnMessage(kWmLButtonDown, 0, defaults, tryExit));
  EXPECT_TRUE(watch.OnMessage(kWmSysCommand, kScScreenSave, defaults, tryExit));
  EXPECT_EQ(attempts, 1);
}

TEST(ShowExit, ButtonThatStartsAnAttemptIsSwallowedWhateverTheAnswer) {
  for (bool allow : {false, true}) {
    TExitWatch watch;
    EXPECT_TRUE(watch.OnMessage(kWmLButtonDown, 0, TExitSettings(), [&] { return allow; }));
  }
}

TEST(ShowCursorKeeper, StaysOneStepBelowHoweverLongTheShowRuns) {
  int counter = 0;
  std::vector<bool> calls;
  TCursorKeeper cursor([&](bool show) {
    counter += show ? 1 : -1;
    calls.push_back(show);
  });
  for (int tick = 0; tick < 1000; ++tick) cursor.RunningTick(true);
  EXPECT_EQ(counter, -1);

  // An exit attempt shows it and keeps it shown while the ticks go on (the
  // password dialog is open meanwhile).
  cursor.BeginExitAttempt();
  EXPECT_EQ(counter, 0);
  for (int tick = 0; tick < 50; ++tick) cursor.RunningTick(true);
  EXPECT_EQ(counter, 0);
  cursor.EndExitAttempt();
  cursor.RunningTick(true);
  EXPECT_EQ(counter, -1) << "a refused password: hidden again at the next tick";

  cursor.Reveal();
  cursor.Reveal();
  EXPECT_EQ(counter, 0) << "shown once at close";
  EXPECT_EQ(calls, (std::vector<bool>{false, true, false, true}));
}

TEST(ShowCursorKeeper, NeverTouchedWhenTheUserWantsToSeeIt) {
  int calls = 0;
  TCursorKeeper cursor([&](bool) { ++calls; });
  for (int tick = 0; tick < 10; ++tick) cursor.RunningTick(false);
  cursor.BeginExitAttempt();
  cursor.EndExitAttempt();
  cursor.Reveal();
  EXPECT_EQ(calls, 0);
}

}  // namespace
