// Owners for Win32 resources that must be given back exactly once: kernel
// handles, find handles, GDI objects, device contexts and the object a DC
// had selected. Header-only, so that the control, the player's glue and the
// saver share them without a library between them.
#pragma once

#include <windows.h>

#include <utility>

namespace win {

// One owner shape for every handle type; Traits says what "none" is and how
// the handle is given back.
template <typename Traits>
class Scoped {
 public:
  using Type = typename Traits::Type;

  Scoped() = default;
  explicit Scoped(Type value) : value_(value) {}
  ~Scoped() { Close(); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  Scoped(Scoped&& other) noexcept : value_(other.Detach()) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }

  bool Valid() const { return Traits::Valid(value_); }
  explicit operator bool() const { return Valid(); }
  Type Get() const { return value_; }
  // Gives up ownership without freeing.
  Type Detach() {
    Type value = value_;
    value_ = Traits::None();
    return value;
  }
  // Frees now; false when the system refused, which matters for a file that
  // was written (the close is where a full disk may show).
  bool Close() {
    const bool ok = !Valid() || Traits::Free(value_);
    value_ = Traits::None();
    return ok;
  }
  void Reset(Type value = Traits::None()) {
    Close();
    value_ = value;
  }

 private:
  Type value_ = Traits::None();
};

// Kernel handles come back as NULL from some calls (CreateEvent,
// CreateThread, OpenProcess) and as INVALID_HANDLE_VALUE from others
// (CreateFile); neither is closed, which also keeps the process's own pseudo
// handle, equal to INVALID_HANDLE_VALUE, from being closed.
struct KernelHandleTraits {
  using Type = HANDLE;
  static HANDLE None() { return nullptr; }
  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static bool Free(HANDLE h) { return CloseHandle(h) != FALSE; }
};

struct FindHandleTraits {
  using Type = HANDLE;
  static HANDLE None() { return INVALID_HANDLE_VALUE; }
  static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static bool Free(HANDLE h) { return FindClose(h) != FALSE; }
};

template <typename T>
struct GdiObjectTraits {
  using Type = T;
  static T None() { return nullptr; }
  static bool Valid(T h) { return h != nullptr; }
  static bool Free(T h) { return DeleteObject(h) != FALSE; }
};

struct MemoryDcTraits {
  using Type = HDC;
  static HDC None() { return nullptr; }
  static bool Valid(HDC h) { return h != nullptr; }
  static bool Free(HDC h) { return DeleteDC(h) != FALSE; }
};

using ScopedHandle = Scoped<KernelHandleTraits>;
// FindFirstFile's handle, given back with FindClose.
using ScopedFindHandle = Scoped<FindHandleTraits>;
// A pen, brush, font, bitmap or region this code created.
template <typename T>
using ScopedGdiObject = Scoped<GdiObjectTraits<T>>;
// A DC from CreateCompatibleDC (or CreateDC), given back with DeleteDC.
using ScopedMemoryDc = Scoped<MemoryDcTraits>;

// A window's DC from GetDC or GetDCEx, given back with ReleaseDC to the same
// window (a DC of the common cache otherwise leaks for the session).
class ScopedWindowDc {
 public:
  explicit ScopedWindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  // Takes over a DC that GetDCEx gave for window.
  ScopedWindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
  ~ScopedWindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  ScopedWindowDc(const ScopedWindowDc&) = delete;
  ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a DC and puts the one it displaced back on leaving:
// a DC must never be deleted or released with our object still selected,
// nor our object deleted while a DC holds it.
class ScopedSelection {
 public:
  ScopedSelection() = default;
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc ? SelectObject(dc, object) : nullptr) {
    if (previous_ == HGDI_ERROR) previous_ = nullptr;
  }
  ~ScopedSelection() { Restore(); }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;
  ScopedSelection(ScopedSelection&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), previous_(std::exchange(other.previous_, nullptr)) {}
  ScopedSelection& operator=(ScopedSelection&& other) noexcept {
    if (this != &other) {
      Restore();
      dc_ = std::exchange(other.dc_, nullptr);
      previous_ = std::exchange(other.previous_, nullptr);
    }
    return *this;
  }

  // False when the selection failed (nothing to restore).
  explicit operator bool() const { return previous_ != nullptr; }
  void Restore() {
    if (dc_ && previous_) SelectObject(dc_, previous_);
    dc_ = nullptr;
    previous_ = nullptr;
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// Registers a window class unless this module already has one of that name
// (a second form of the same class, or a DLL loaded again into a process
// that kept its classes); true when the class is there afterwards.
inline bool RegisterWindowClassOnce(const WNDCLASSEXA& windowClass) {
  WNDCLASSEXA existing = {sizeof existing};
  if (GetClassInfoExA(windowClass.hInstance, windowClass.lpszClassName, &existing)) return true;
  return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

inline bool RegisterWindowClassOnce(const WNDCLASSEXW& windowClass) {
  WNDCLASSEXW existing = {sizeof existing};
  if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing)) return true;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace win
