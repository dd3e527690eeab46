// A small OLE container for one windowed ActiveX control: the control is
// created by its class, activated in place in a child window of ours, and
// driven through IDispatch by DISPID and through its own vtable.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/com_ptr_win.h"
#include "show/flash_site_win.h"
#include "swfplayer/shockwave_flash.h"
#include "swfplayer/stage_frames.h"

class TShockwaveFlash {
 public:
  // Creates the control registered under clsid inside parent, filling its
  // client area; nothing when it is not installed or will not activate.
  static std::unique_ptr<TShockwaveFlash> Create(const CLSID& clsid, HWND parent);
  // The same with a control made by the class object itself: no registration.
  static std::unique_ptr<TShockwaveFlash> Create(IClassFactory& factory, HWND parent);
  ~TShockwaveFlash();
  TShockwaveFlash(const TShockwaveFlash&) = delete;
  TShockwaveFlash& operator=(const TShockwaveFlash&) = delete;

  // The window that holds the control, a child of the parent.
  HWND Handle() const { return window_; }
  // Follows the parent's client area.
  void FillParent();

  bool PutInt(DISPID id, int32_t value);
  bool PutText(DISPID id, const std::wstring& value);
  // Nothing when the control fails the call or gives another type.
  std::optional<int32_t> GetInt(DISPID id);
  std::optional<std::wstring> GetText(DISPID id);

  bool Play();
  bool Rewind();

  // The built-in player's frame in memory (the installed control has none).
  bool HasFrames() const { return static_cast<bool>(frames_); }
  // Stretches the last drawn frame onto target of dc when it is newer than
  // serial; true when it copied.
  bool CopyFrame(HDC dc, const RECT& target, ULONG& serial);
  // Tells the built-in player whether the displays are on.
  void SetDisplayOn(bool on);
  // Silences the built-in player's sound (the installed control goes
  // through the system's wave volume instead).
  void SetMuted(bool muted);

 private:
  TShockwaveFlash() = default;
  static std::unique_ptr<TShockwaveFlash> Host(win::ComPtr<IOleObject> object, HWND parent);
  bool Activate(HWND parent);
  void Release();
  bool Invoke(DISPID id, WORD flags, VARIANT* argument, VARIANT* result);

  HWND window_ = nullptr;
  win::ComPtr<FlashSite> site_;
  win::ComPtr<IOleObject> object_;
  win::ComPtr<IOleInPlaceObject> inPlace_;
  win::ComPtr<IDispatch> dispatch_;
  win::ComPtr<IShockwaveFlash> flash_;
  win::ComPtr<IStageFrames> frames_;
};
