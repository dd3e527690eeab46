// Small helpers the parts of the control share.
#pragma once

#include <windows.h>

#include <cstdint>
#include <new>

namespace swfctl {

// The clock the player's time runs on, in milliseconds.
inline int64_t Now() { return static_cast<int64_t>(GetTickCount64()); }

// Runs the body of a COM entry point. A C++ exception must not unwind into
// the container, which is C or another compiler's C++ and knows only
// HRESULTs: whatever the player throws becomes the HRESULT that says it.
template <typename Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace swfctl
