// The Shockwave Flash control's default interface, declared by us from its
// public description, as far as the show needs it. The same declaration
// serves the show (which hosts whatever control is registered under the
// class identifier below) and our own stand-in control, swfplayer.dll.
//
// IShockwaveFlash is a dual interface: the show reads and writes properties
// through IDispatch::Invoke by DISPID and calls Play and Rewind through the
// vtable. The vtable therefore has to match the real control's slot for
// slot up to Rewind, so every member before it is declared, used or not, in
// the order the interface declares them: ReadyState and TotalFrames first,
// then the read-write properties, then the methods. Members after Rewind
// are left out; nobody may call past it.
#pragma once

#include <windows.h>
#include <oaidl.h>

// {D27CDB6E-AE6D-11CF-96B8-444553540000}: the control's class.
inline constexpr CLSID CLSID_ShockwaveFlash = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {D27CDB6C-AE6D-11CF-96B8-444553540000}: its default dual interface.
inline constexpr IID IID_IShockwaveFlash = {
    0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// DISPIDs of the members, for IDispatch::Invoke.
inline constexpr DISPID DISPID_FLASH_READYSTATE = -525;  // get, long
inline constexpr DISPID DISPID_FLASH_MOVIE = 102;        // get/put, BSTR
inline constexpr DISPID DISPID_FLASH_QUALITY = 105;      // get/put, int
inline constexpr DISPID DISPID_FLASH_LOOP = 106;         // get/put, VARIANT_BOOL
inline constexpr DISPID DISPID_FLASH_FRAMENUM = 107;     // get/put, long
inline constexpr DISPID DISPID_FLASH_SETZOOMRECT = 109;  // method
inline constexpr DISPID DISPID_FLASH_PLAY = 112;         // method
inline constexpr DISPID DISPID_FLASH_STOP = 113;         // method
inline constexpr DISPID DISPID_FLASH_BACK = 114;         // method
inline constexpr DISPID DISPID_FLASH_FORWARD = 115;      // method
inline constexpr DISPID DISPID_FLASH_REWIND = 116;       // method
inline constexpr DISPID DISPID_FLASH_ZOOM = 118;         // method
inline constexpr DISPID DISPID_FLASH_PAN = 119;          // method
inline constexpr DISPID DISPID_FLASH_SCALEMODE = 120;    // get/put, int
inline constexpr DISPID DISPID_FLASH_ALIGNMODE = 121;    // get/put, int
inline constexpr DISPID DISPID_FLASH_BACKGROUNDCOLOR = 123;  // get/put, long 0x00RRGGBB
inline constexpr DISPID DISPID_FLASH_TOTALFRAMES = 124;  // get, long
inline constexpr DISPID DISPID_FLASH_PLAYING = 125;      // get/put, VARIANT_BOOL

// Slots 7 onwards, after IUnknown (3) and IDispatch (4).
struct IShockwaveFlash : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_ReadyState(long* state) = 0;        // 7
  virtual HRESULT STDMETHODCALLTYPE get_TotalFrames(long* frames) = 0;      // 8
  virtual HRESULT STDMETHODCALLTYPE get_Playing(VARIANT_BOOL* playing) = 0; // 9
  virtual HRESULT STDMETHODCALLTYPE put_Playing(VARIANT_BOOL playing) = 0;  // 10
  virtual HRESULT STDMETHODCALLTYPE get_Quality(int* quality) = 0;          // 11
  virtual HRESULT STDMETHODCALLTYPE put_Quality(int quality) = 0;           // 12
  virtual HRESULT STDMETHODCALLTYPE get_ScaleMode(int* mode) = 0;           // 13
  virtual HRESULT STDMETHODCALLTYPE put_ScaleMode(int mode) = 0;            // 14
  virtual HRESULT STDMETHODCALLTYPE get_AlignMode(int* mode) = 0;           // 15
  virtual HRESULT STDMETHODCALLTYPE put_AlignMode(int mode) = 0;            // 16
  virtual HRESULT STDMETHODCALLTYPE get_BackgroundColor(long* rgb) = 0;     // 17
  virtual HRESULT STDMETHODCALLTYPE put_BackgroundColor(long rgb) = 0;      // 18
  virtual HRESULT STDMETHODCALLTYPE get_Loop(VARIANT_BOOL* loop) = 0;       // 19
  virtual HRESULT STDMETHODCALLTYPE put_Loop(VARIANT_BOOL loop) = 0;        // 20
  virtual HRESULT STDMETHODCALLTYPE get_Movie(BSTR* movie) = 0;             // 21
  virtual HRESULT STDMETHODCALLTYPE put_Movie(BSTR movie) = 0;              // 22
  virtual HRESULT STDMETHODCALLTYPE get_FrameNum(long* frame) = 0;          // 23
  virtual HRESULT STDMETHODCALLTYPE put_FrameNum(long frame) = 0;           // 24
  virtual HRESULT STDMETHODCALLTYPE SetZoomRect(long left, long top, long right,
                                                long bottom) = 0;          // 25
  virtual HRESULT STDMETHODCALLTYPE Zoom(int factor) = 0;                   // 26
  virtual HRESULT STDMETHODCALLTYPE Pan(long x, long y, int mode) = 0;      // 27
  virtual HRESULT STDMETHODCALLTYPE Play() = 0;                             // 28
  virtual HRESULT STDMETHODCALLTYPE Stop() = 0;                             // 29
  virtual HRESULT STDMETHODCALLTYPE Back() = 0;                             // 30
  virtual HRESULT STDMETHODCALLTYPE Forward() = 0;                          // 31
  virtual HRESULT STDMETHODCALLTYPE Rewind() = 0;                           // 32
};

#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IShockwaveFlash, 0xD27CDB6C, 0xAE6D, 0x11CF, 0x96, 0xB8, 0x44, 0x45, 0x53,
                0x54, 0x00, 0x00)
#endif
