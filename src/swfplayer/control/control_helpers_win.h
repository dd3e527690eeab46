// Small helpers the parts of the control share.
#pragma once

#include <windows.h>

#include <cstdint>

namespace swfctl {

// The clock the player's time runs on, in milliseconds.
inline int64_t Now() { return static_cast<int64_t>(GetTickCount64()); }

// Clears the pointer before releasing, so that a release that calls back in
// finds it gone.
template <typename T>
void ReleaseAndClear(T*& pointer) {
  if (pointer) {
    T* old = pointer;
    pointer = nullptr;
    old->Release();
  }
}

}  // namespace swfctl
