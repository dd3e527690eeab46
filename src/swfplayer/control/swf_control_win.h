// The SWF player as an ActiveX control: one COM object that any OLE container
// can create, activate in place in a child window of its own, and drive
// through IShockwaveFlash, by vtable or by DISPID. One file per job: the
// object and its lifetime (swf_control_win.cpp), late binding
// (swf_dispatch_win.cpp), the members (swf_members_win.cpp), the OLE object
// and in-place activation (swf_ole_object_win.cpp), the view
// (swf_view_win.cpp), persistence (swf_persist_win.cpp) and the stage window
// with its frame timer (swf_stage_window_win.cpp). Every entry point that
// does more than hand out a field runs its body through Guarded
// (control_helpers_win.h): no C++ exception leaves through an interface.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <ole2.h>

#include <memory>

#include "common/com_ptr_win.h"
#include "swfplayer/control/stage_bitmap_win.h"
#include "swfplayer/control/trace_win.h"
#include "swfplayer/control/web_fetch_win.h"
#include "swfplayer/core/swf_player.h"
#include "swfplayer/shockwave_flash.h"
#include "swfplayer/stage_frames.h"

namespace swfctl {

class SwfControl final : public IShockwaveFlash,
                         public IOleObject,
                         public IOleInPlaceObject,
                         public IOleInPlaceActiveObject,
                         public IOleControl,
                         public IViewObject2,
                         public IPersistStreamInit,
                         public IPersistPropertyBag,
                         public IStageFrames {
 public:
  SwfControl();
  SwfControl(const SwfControl&) = delete;
  SwfControl& operator=(const SwfControl&) = delete;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;

  // IShockwaveFlash
  STDMETHODIMP get_ReadyState(long* state) override;
  STDMETHODIMP get_TotalFrames(long* frames) override;
  STDMETHODIMP get_Playing(VARIANT_BOOL* playing) override;
  STDMETHODIMP put_Playing(VARIANT_BOOL playing) override;
  STDMETHODIMP get_Quality(int* quality) override;
  STDMETHODIMP put_Quality(int quality) override;
  STDMETHODIMP get_ScaleMode(int* mode) override;
  STDMETHODIMP put_ScaleMode(int mode) override;
  STDMETHODIMP get_AlignMode(int* mode) override;
  STDMETHODIMP put_AlignMode(int mode) override;
  STDMETHODIMP get_BackgroundColor(long* rgb) override;
  STDMETHODIMP put_BackgroundColor(long rgb) override;
  STDMETHODIMP get_Loop(VARIANT_BOOL* loop) override;
  STDMETHODIMP put_Loop(VARIANT_BOOL loop) override;
  STDMETHODIMP get_Movie(BSTR* movie) override;
  STDMETHODIMP put_Movie(BSTR movie) override;
  STDMETHODIMP get_FrameNum(long* frame) override;
  STDMETHODIMP put_FrameNum(long frame) override;
  STDMETHODIMP SetZoomRect(long left, long top, long right, long bottom) override;
  STDMETHODIMP Zoom(int factor) override;
  STDMETHODIMP Pan(long x, long y, int mode) override;
  STDMETHODIMP Play() override;
  STDMETHODIMP Stop() override;
  STDMETHODIMP Back() override;
  STDMETHODIMP Forward() override;
  STDMETHODIMP Rewind() override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override;
  STDMETHODIMP GetClientSite(IOleClientSite** site) override;
  STDMETHODIMP SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
  STDMETHODIMP Close(DWORD saveOption) override;
  STDMETHODIMP SetMoniker(DWORD which, IMoniker* moniker) override;
  STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  STDMETHODIMP InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
  STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject** data) override;
  STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent,
                      LPCRECT position) override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
  STDMETHODIMP Update() override;
  STDMETHODIMP IsUpToDate() override;
  STDMETHODIMP GetUserClassID(CLSID* clsid) override;
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override;
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override;
  STDMETHODIMP Unadvise(DWORD connection) override;
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE* palette) override;

  // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override;
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
  STDMETHODIMP ReactivateAndUndo() override;
  STDMETHODIMP TranslateAccelerator(LPMSG message) override;
  STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
  STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
  STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame) override;
  STDMETHODIMP EnableModeless(BOOL enable) override;

  // IOleControl
  STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
  STDMETHODIMP OnMnemonic(MSG* message) override;
  STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
  STDMETHODIMP FreezeEvents(BOOL freeze) override;

  // IViewObject2
  STDMETHODIMP Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device,
                    HDC targetDc, HDC drawDc, LPCRECTL bounds, LPCRECTL metafileBounds,
                    BOOL(STDMETHODCALLTYPE* keepGoing)(ULONG_PTR), ULONG_PTR argument) override;
  STDMETHODIMP GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device,
                           HDC targetDc, LOGPALETTE** colors) override;
  STDMETHODIMP Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* cookie) override;
  STDMETHODIMP Unfreeze(DWORD cookie) override;
  STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
  STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
  STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, LPSIZEL size) override;

  // IPersist, IPersistStreamInit, IPersistPropertyBag: nothing worth keeping
  // is stored; a property bag may name the movie.
  STDMETHODIMP GetClassID(CLSID* clsid) override;
  STDMETHODIMP IsDirty() override;
  STDMETHODIMP Load(LPSTREAM stream) override;
  STDMETHODIMP Save(LPSTREAM stream, BOOL clearDirty) override;
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
  STDMETHODIMP InitNew() override;
  STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override;
  STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

  // IStageFrames: the built-in player's own, for the saver's show.
  STDMETHODIMP CopyFrame(HDC dc, const RECT* target, ULONG* serial) override;
  STDMETHODIMP SetDisplayOn(BOOL on) override;
  STDMETHODIMP SetMuted(BOOL muted) override;

 private:
  ~SwfControl();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT CreateStageWindow(HWND parent);
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                       UINT* badArgument);
  HRESULT ActivateInPlace(IOleClientSite* site, HWND parentHint, LPCRECT positionHint,
                          bool uiActivate);
  void ReleaseInPlaceSite();
  // After anything that changes what is shown or how time moves on.
  void Refresh(bool wholeStage);
  void ScheduleTimer();
  void OnTimer();
  void Paint();
  // Draws the frame on show into the stage bitmap when it differs from the
  // one drawn last; true when it drew.
  bool DrawStage(int width, int height);
  // A web movie is fetched while the stage window exists to hear of its end.
  void StartFetch();
  void OnFetched(WPARAM id);
  void TraceGet(const wchar_t* name, long value) const;
  // A property read: checked, handed out and traced.
  template <typename T>
  HRESULT Report(const wchar_t* name, T value, T* out) const;
  HRESULT ReportFlag(const wchar_t* name, bool value, VARIANT_BOOL* out) const;
  // A setting that is only kept for the container.
  HRESULT Store(const wchar_t* name, int32_t& setting, int value);
  void TracePut(const wchar_t* name, long value) const;
  // A call that does nothing but go into the record.
  HRESULT Record(const wchar_t* call) const;

  LONG references_ = 1;
  CallTrace trace_;
  swf::SwfPlayer player_;
  win::ComPtr<IOleClientSite> site_;
  win::ComPtr<IOleInPlaceSite> inPlaceSite_;
  win::ComPtr<IOleInPlaceFrame> frame_;
  win::ComPtr<IOleInPlaceUIWindow> document_;
  win::ComPtr<IOleAdviseHolder> adviseHolder_;
  win::ComPtr<IAdviseSink> viewSink_;
  DWORD viewAspects_ = 0, viewAdviseFlags_ = 0;
  bool uiActive_ = false;
  HWND window_ = nullptr;
  RECT position_ = {0, 0, 0, 0};
  SIZEL extent_ = {0, 0};  // HIMETRIC
  UINT timerInterval_ = 0;
  int32_t paintedFrame_ = -1;
  StageBitmap stage_;
  ULONG frameSerial_ = 0;  // counts the frames drawn into stage_
  uint32_t drawnRgb_ = 0;
  bool displayOn_ = true;
  bool redrawWhole_ = true;  // after a new movie or setting
  std::unique_ptr<WebFetch> fetch_;
  WPARAM fetchCount_ = 0;
};

// Creates a control; the caller owns the one reference.
HRESULT CreateSwfControl(REFIID iid, void** object);
// When the DLL unloads: its window class goes with it.
void UnregisterStageClass();

}  // namespace swfctl
