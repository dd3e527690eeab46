// The show's cursor, kept balanced: the system counts every hide and show, so
// the show hides the cursor by one step at most, however long it runs, and
// gives that step back exactly once.
#pragma once

#include <functional>
#include <utility>

class TCursorKeeper {
 public:
  // show(true) raises the system's cursor counter by one, show(false) lowers it.
  explicit TCursorKeeper(std::function<void(bool)> show) : show_(std::move(show)) {}

  // Each running tick: hidden unless the user wants to see it or an exit
  // attempt (and its password dialog) is under way.
  void RunningTick(bool hideCursor) {
    if (hideCursor && !inAttempt_) Hide();
  }
  // The cursor stays visible until the attempt is over, while timers tick.
  void BeginExitAttempt() {
    inAttempt_ = true;
    Reveal();
  }
  void EndExitAttempt() { inAttempt_ = false; }
  // At close, and whenever the show gives the cursor back.
  void Reveal() {
    if (!hidden_) return;
    hidden_ = false;
    show_(true);
  }
  bool Hidden() const { return hidden_; }

 private:
  void Hide() {
    if (hidden_) return;
    hidden_ = true;
    show_(false);
  }

  std::function<void(bool)> show_;
  bool hidden_ = false;
  bool inAttempt_ = false;
};
