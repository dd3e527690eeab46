#include "show/exit_conditions.h"

bool NoExitConditionSet(const TExitSettings& s) {
  return !s.MouseMove && !s.MousePress && !s.KeyboardPress && !s.OnlyEscKeyExit;
}

TInputVerdict JudgeShowInput(uint32_t message, uint64_t wParam, const TExitSettings& s,
                             int32_t& mouseMoveAllowance) {
  TInputVerdict verdict;
  switch (message) {
    case kWmKeyDown:
    case kWmSysKeyDown:
      if (s.OnlyEscKeyExit) {
        verdict.exitAttempt = wParam == kVkEscape;
      } else {
        verdict.exitAttempt = s.ShowCursor || s.KeyboardPress || NoExitConditionSet(s);
      }
      break;
    case kWmMouseMove:
      if (s.ShowCursor || s.OnlyEscKeyExit || !s.MouseMove) break;
      if (mouseMoveAllowance > 0) {
        --mouseMoveAllowance;
      } else {
        verdict.exitAttempt = true;
      }
      break;
    case kWmLButtonDown:
    case kWmRButtonDown:
      if (s.ShowCursor || s.OnlyEscKeyExit || !s.MousePress) break;
      verdict.exitAttempt = true;
      verdict.handled = true;
      break;
    case kWmSysCommand:
      // Compared whole: other commands share the upper bits.
      verdict.handled = wParam == kScScreenSave;
      break;
    default:
      break;
  }
  return verdict;
}

bool TExitWatch::OnMessage(uint32_t message, uint64_t wParam, const TExitSettings& settings,
                           const TryExit& tryExit) {
  if (closing_) return message == kWmSysCommand && wParam == kScScreenSave;
  const TInputVerdict verdict = JudgeShowInput(message, wParam, settings, allowance_);
  if (verdict.exitAttempt) {
    closing_ = tryExit && tryExit();
    ResetAllowance();
  }
  return verdict.handled;
}
