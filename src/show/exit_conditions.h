// Which input ends the show, as the user chose it in the settings dialog.
#pragma once

#include <cstdint>
#include <functional>

struct TExitSettings {
  bool MouseMove = false;
  bool MousePress = true;
  bool KeyboardPress = true;
  bool ShowCursor = false;
  bool OnlyEscKeyExit = false;
};

// The message numbers and codes the show looks at (the system's own values).
inline constexpr uint32_t kWmKeyDown = 0x0100;
inline constexpr uint32_t kWmSysKeyDown = 0x0104;
inline constexpr uint32_t kWmSysCommand = 0x0112;
inline constexpr uint32_t kWmMouseMove = 0x0200;
inline constexpr uint32_t kWmLButtonDown = 0x0201;
inline constexpr uint32_t kWmRButtonDown = 0x0204;
inline constexpr uint64_t kScScreenSave = 0xF140;
inline constexpr uint64_t kVkEscape = 27;

// Mouse moves absorbed before one counts, from the last reset.
inline constexpr int32_t kMouseMoveAllowance = 20;

// Every way out is switched off: then any key ends the show.
bool NoExitConditionSet(const TExitSettings& settings);

struct TInputVerdict {
  bool exitAttempt = false;
  bool handled = false;  // keep the message from its window
};

// One queued message of the running show. mouseMoveAllowance is consumed by
// moves that count.
TInputVerdict JudgeShowInput(uint32_t message, uint64_t wParam, const TExitSettings& settings,
                             int32_t& mouseMoveAllowance);

// The input side of the show: the mouse-move tolerance and the exit attempts.
class TExitWatch {
 public:
  // tryExit makes one exit attempt and answers whether the show closes.
  using TryExit = std::function<bool()>;

  void ResetAllowance() { allowance_ = kMouseMoveAllowance; }
  int32_t Allowance() const { return allowance_; }
  bool Closing() const { return closing_; }

  // Returns whether the message is kept from its window. Once an attempt has
  // closed the show, input still waiting in the queue starts no other one.
  bool OnMessage(uint32_t message, uint64_t wParam, const TExitSettings& settings,
                 const TryExit& tryExit);

 private:
  int32_t allowance_ = kMouseMoveAllowance;
  bool closing_ = false;
};
