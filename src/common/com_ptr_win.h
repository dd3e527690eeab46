// One reference to a COM object, given back when the owner goes. The saver,
// the control and the player's glue use this one pattern; MinGW has no ATL.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstddef>
#include <utility>

namespace win {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(const ComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(const ComPtr& other) {
    // Taken before the old one goes: other may be held only through it.
    ComPtr copy(other);
    Swap(copy);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr taken(std::move(other));
    Swap(taken);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  // Takes over the reference the caller holds (a creation function's result).
  static ComPtr Adopt(T* p) {
    ComPtr result;
    result.p_ = p;
    return result;
  }
  // Adds a reference of its own (a pointer that was lent, as in a parameter).
  static ComPtr Share(T* p) {
    ComPtr result;
    result.p_ = p;
    if (p) p->AddRef();
    return result;
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Cleared before the release: a release that calls back into the owner
  // finds the pointer gone instead of a dying object.
  void Reset() {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }
  T* Detach() { return std::exchange(p_, nullptr); }
  void Swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

  // The slot for a call that hands out a reference (T** or void**).
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  // A new reference for a caller's out-parameter, as COM getters give one.
  void CopyTo(T** out) const {
    *out = p_;
    if (p_) p_->AddRef();
  }

  // Asks the object for another of its interfaces.
  template <typename U>
  HRESULT Query(REFIID iid, ComPtr<U>& out) const {
    out.Reset();
    if (!p_) return E_POINTER;
    const HRESULT hr = p_->QueryInterface(iid, out.PutVoid());
    if (SUCCEEDED(hr) && !out) return E_NOINTERFACE;
    if (FAILED(hr)) out.Detach();  // a failed call may leave anything in the slot
    return hr;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace win
