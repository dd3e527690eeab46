#include "swfplayer/control/swf_control_win.h"

#include <olectl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "swfplayer/control/module_win.h"
#include "swfplayer/control/stage_painter_win.h"
#include "swfplayer/core/byte_source.h"

namespace swfctl {
namespace {

const wchar_t kWindowClass[] = L"FlashsaverSwfPlayerStage";
constexpr UINT_PTR kFrameTimer = 1;
// Frames come no closer than this: a faster movie still shows the right
// frame number whenever it is read, it is only drawn less often.
constexpr UINT kShortestFrameMs = 15;
constexpr UINT kLongestWaitMs = 1000;
// A stage of 550 x 400 pixels until the container says otherwise.
constexpr LONG kHimetricPerPixel = 2540 / 96;

int64_t Now() { return static_cast<int64_t>(GetTickCount64()); }

std::unique_ptr<swf::ByteSource> OpenLocalFile(const std::wstring& path) {
  // A folder opens on some systems; it is no movie either way.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return nullptr;
  }
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return nullptr;
  return std::make_unique<swf::FileSource>(file);
}

bool RegisterStageClass(WNDPROC procedure) {
  WNDCLASSEXW existing = {sizeof existing};
  if (GetClassInfoExW(Module(), kWindowClass, &existing)) return true;
  WNDCLASSEXW windowClass = {sizeof windowClass};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = Module();
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExW(&windowClass) != 0;
}

template <typename T>
void ReleaseAndClear(T*& pointer) {
  if (pointer) {
    T* old = pointer;
    pointer = nullptr;
    old->Release();
  }
}

struct DispatchName {
  const wchar_t* name;
  DISPID id;
};
const DispatchName kDispatchNames[] = {
    {L"ReadyState", DISPID_FLASH_READYSTATE},
    {L"TotalFrames", DISPID_FLASH_TOTALFRAMES},
    {L"Playing", DISPID_FLASH_PLAYING},
    {L"Quality", DISPID_FLASH_QUALITY},
    {L"ScaleMode", DISPID_FLASH_SCALEMODE},
    {L"AlignMode", DISPID_FLASH_ALIGNMODE},
    {L"BackgroundColor", DISPID_FLASH_BACKGROUNDCOLOR},
    {L"Loop", DISPID_FLASH_LOOP},
    {L"Movie", DISPID_FLASH_MOVIE},
    {L"FrameNum", DISPID_FLASH_FRAMENUM},
    {L"SetZoomRect", DISPID_FLASH_SETZOOMRECT},
    {L"Zoom", DISPID_FLASH_ZOOM},
    {L"Pan", DISPID_FLASH_PAN},
    {L"Play", DISPID_FLASH_PLAY},
    {L"Stop", DISPID_FLASH_STOP},
    {L"Back", DISPID_FLASH_BACK},
    {L"Forward", DISPID_FLASH_FORWARD},
    {L"Rewind", DISPID_FLASH_REWIND},
};

// The arguments of a call by DISPID come last to first.
HRESULT Argument(DISPPARAMS* params, UINT position, VARTYPE type, VARIANT& value,
                 UINT* badArgument) {
  if (!params || position >= params->cArgs) return DISP_E_BADPARAMCOUNT;
  const UINT index = params->cArgs - 1 - position;
  VariantInit(&value);
  const HRESULT hr = VariantChangeType(&value, &params->rgvarg[index], 0, type);
  if (FAILED(hr)) {
    if (badArgument) *badArgument = index;
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

HRESULT LongArgument(DISPPARAMS* params, UINT position, long& out, UINT* badArgument) {
  VARIANT value;
  const HRESULT hr = Argument(params, position, VT_I4, value, badArgument);
  if (SUCCEEDED(hr)) out = value.lVal;
  return hr;
}

void SetLong(VARIANT* result, long value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_I4;
  result->lVal = value;
}

void SetBool(VARIANT* result, VARIANT_BOOL value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_BOOL;
  result->boolVal = value;
}

}  // namespace

void UnregisterStageClass() { UnregisterClassW(kWindowClass, Module()); }

HRESULT CreateSwfControl(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  SwfControl* control = new (std::nothrow) SwfControl();
  if (!control) return E_OUTOFMEMORY;
  const HRESULT hr = control->QueryInterface(iid, object);
  control->Release();
  return hr;
}

SwfControl::SwfControl() : player_(OpenLocalFile) {
  ObjectCreated();
  extent_.cx = 550 * kHimetricPerPixel;
  extent_.cy = 400 * kHimetricPerPixel;
}

SwfControl::~SwfControl() {
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  ReleaseInPlaceSite();
  ReleaseAndClear(site_);
  ReleaseAndClear(adviseHolder_);
  ReleaseAndClear(viewSink_);
  ObjectDestroyed();
}

// ---- IUnknown

STDMETHODIMP SwfControl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IShockwaveFlash) {
    *object = static_cast<IShockwaveFlash*>(this);
  } else if (iid == IID_IOleObject) {
    *object = static_cast<IOleObject*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) {
    *object = static_cast<IOleInPlaceObject*>(this);
  } else if (iid == IID_IOleInPlaceActiveObject) {
    *object = static_cast<IOleInPlaceActiveObject*>(this);
  } else if (iid == IID_IOleControl) {
    *object = static_cast<IOleControl*>(this);
  } else if (iid == IID_IViewObject || iid == IID_IViewObject2) {
    *object = static_cast<IViewObject2*>(this);
  } else if (iid == IID_IPersist || iid == IID_IPersistStreamInit) {
    *object = static_cast<IPersistStreamInit*>(this);
  } else if (iid == IID_IPersistPropertyBag) {
    *object = static_cast<IPersistPropertyBag*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) SwfControl::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) SwfControl::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return left;
}

// ---- IDispatch: every member by DISPID goes through the vtable methods.

STDMETHODIMP SwfControl::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP SwfControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

STDMETHODIMP SwfControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    if (i > 0) {  // no named arguments
      hr = DISP_E_UNKNOWNNAME;
      continue;
    }
    for (const DispatchName& known : kDispatchNames) {
      if (names[i] && lstrcmpiW(names[i], known.name) == 0) ids[i] = known.id;
    }
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

STDMETHODIMP SwfControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO*, UINT* badArgument) {
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  const bool get = (flags & DISPATCH_PROPERTYGET) != 0;
  const bool method = (flags & DISPATCH_METHOD) != 0;
  long number = 0;
  HRESULT hr = S_OK;

  switch (id) {
    case DISPID_FLASH_PLAY:
    case DISPID_FLASH_STOP:
    case DISPID_FLASH_BACK:
    case DISPID_FLASH_FORWARD:
    case DISPID_FLASH_REWIND:
      if (!method) return DISP_E_MEMBERNOTFOUND;
      if (result) VariantInit(result);
      return id == DISPID_FLASH_PLAY     ? Play()
             : id == DISPID_FLASH_STOP   ? Stop()
             : id == DISPID_FLASH_BACK   ? Back()
             : id == DISPID_FLASH_FORWARD ? Forward()
                                         : Rewind();
    case DISPID_FLASH_ZOOM:
    case DISPID_FLASH_PAN:
    case DISPID_FLASH_SETZOOMRECT:
      if (!method) return DISP_E_MEMBERNOTFOUND;
      if (result) VariantInit(result);
      return id == DISPID_FLASH_ZOOM ? Zoom(0) : id == DISPID_FLASH_PAN ? Pan(0, 0, 0)
                                                                        : SetZoomRect(0, 0, 0, 0);
    case DISPID_FLASH_MOVIE:
      if (put) {
        VARIANT value;
        hr = Argument(params, 0, VT_BSTR, value, badArgument);
        if (FAILED(hr)) return hr;
        hr = put_Movie(value.bstrVal);
        VariantClear(&value);
        return hr;
      }
      if (!get && !method) return DISP_E_MEMBERNOTFOUND;
      {
        BSTR movie = nullptr;
        hr = get_Movie(&movie);
        if (SUCCEEDED(hr) && result) {
          VariantInit(result);
          result->vt = VT_BSTR;
          result->bstrVal = movie;
        } else {
          SysFreeString(movie);
        }
      }
      return hr;
    case DISPID_FLASH_PLAYING:
    case DISPID_FLASH_LOOP:
      if (put) {
        VARIANT value;
        hr = Argument(params, 0, VT_BOOL, value, badArgument);
        if (FAILED(hr)) return hr;
        return id == DISPID_FLASH_PLAYING ? put_Playing(value.boolVal) : put_Loop(value.boolVal);
      }
      if (!get && !method) return DISP_E_MEMBERNOTFOUND;
      {
        VARIANT_BOOL value = VARIANT_FALSE;
        hr = id == DISPID_FLASH_PLAYING ? get_Playing(&value) : get_Loop(&value);
        if (SUCCEEDED(hr)) SetBool(result, value);
      }
      return hr;
    case DISPID_FLASH_READYSTATE:
    case DISPID_FLASH_TOTALFRAMES:
      if (put) return DISP_E_MEMBERNOTFOUND;  // read-only
      hr = id == DISPID_FLASH_READYSTATE ? get_ReadyState(&number) : get_TotalFrames(&number);
      if (SUCCEEDED(hr)) SetLong(result, number);
      return hr;
    case DISPID_FLASH_FRAMENUM:
    case DISPID_FLASH_BACKGROUNDCOLOR:
    case DISPID_FLASH_QUALITY:
    case DISPID_FLASH_SCALEMODE:
    case DISPID_FLASH_ALIGNMODE: {
      if (put) {
        hr = LongArgument(params, 0, number, badArgument);
        if (FAILED(hr)) return hr;
        switch (id) {
          case DISPID_FLASH_FRAMENUM: return put_FrameNum(number);
          case DISPID_FLASH_BACKGROUNDCOLOR: return put_BackgroundColor(number);
          case DISPID_FLASH_QUALITY: return put_Quality(static_cast<int>(number));
          case DISPID_FLASH_SCALEMODE: return put_ScaleMode(static_cast<int>(number));
          default: return put_AlignMode(static_cast<int>(number));
        }
      }
      if (!get && !method) return DISP_E_MEMBERNOTFOUND;
      int small = 0;
      switch (id) {
        case DISPID_FLASH_FRAMENUM: hr = get_FrameNum(&number); break;
        case DISPID_FLASH_BACKGROUNDCOLOR: hr = get_BackgroundColor(&number); break;
        case DISPID_FLASH_QUALITY: hr = get_Quality(&small), number = small; break;
        case DISPID_FLASH_SCALEMODE: hr = get_ScaleMode(&small), number = small; break;
        default: hr = get_AlignMode(&small), number = small; break;
      }
      if (SUCCEEDED(hr)) SetLong(result, number);
      return hr;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// ---- IShockwaveFlash

void SwfControl::TraceGet(const wchar_t* name, long value) const {
  if (trace_.Enabled()) trace_.Line(std::wstring(L"get ") + name + L" -> " + std::to_wstring(value));
}

void SwfControl::TracePut(const wchar_t* name, long value) const {
  if (trace_.Enabled()) trace_.Line(std::wstring(L"put ") + name + L" " + std::to_wstring(value));
}

template <typename T>
HRESULT SwfControl::Report(const wchar_t* name, T value, T* out) const {
  if (!out) return E_POINTER;
  *out = value;
  TraceGet(name, static_cast<long>(value));
  return S_OK;
}

HRESULT SwfControl::ReportFlag(const wchar_t* name, bool value, VARIANT_BOOL* out) const {
  if (!out) return E_POINTER;
  *out = value ? VARIANT_TRUE : VARIANT_FALSE;
  TraceGet(name, value ? 1 : 0);
  return S_OK;
}

HRESULT SwfControl::Store(const wchar_t* name, int32_t& setting, int value) {
  TracePut(name, value);
  setting = value;
  return S_OK;
}

STDMETHODIMP SwfControl::get_ReadyState(long* state) {
  // 4 is "complete"; a movie that did not load never gets past "loading".
  const bool complete = player_.Load() == swf::MovieLoad::kPlaying || player_.Movie().empty();
  return Report(L"ReadyState", complete ? 4L : 0L, state);
}

STDMETHODIMP SwfControl::get_TotalFrames(long* frames) {
  return Report(L"TotalFrames", static_cast<long>(player_.TotalFrames()), frames);
}

STDMETHODIMP SwfControl::get_Playing(VARIANT_BOOL* playing) {
  return ReportFlag(L"Playing", player_.Playing(Now()), playing);
}

STDMETHODIMP SwfControl::put_Playing(VARIANT_BOOL playing) {
  TracePut(L"Playing", playing ? 1 : 0);
  return playing ? Play() : Stop();
}

STDMETHODIMP SwfControl::get_Quality(int* quality) {
  return Report(L"Quality", static_cast<int>(player_.quality), quality);
}

STDMETHODIMP SwfControl::put_Quality(int quality) { return Store(L"Quality", player_.quality, quality); }

STDMETHODIMP SwfControl::get_ScaleMode(int* mode) {
  return Report(L"ScaleMode", static_cast<int>(player_.scaleMode), mode);
}

STDMETHODIMP SwfControl::put_ScaleMode(int mode) { return Store(L"ScaleMode", player_.scaleMode, mode); }

STDMETHODIMP SwfControl::get_AlignMode(int* mode) {
  return Report(L"AlignMode", static_cast<int>(player_.alignMode), mode);
}

STDMETHODIMP SwfControl::put_AlignMode(int mode) { return Store(L"AlignMode", player_.alignMode, mode); }

STDMETHODIMP SwfControl::get_BackgroundColor(long* rgb) {
  return Report(L"BackgroundColor", static_cast<long>(player_.BackgroundColor()), rgb);
}

STDMETHODIMP SwfControl::put_BackgroundColor(long rgb) {
  TracePut(L"BackgroundColor", rgb);
  player_.PutBackgroundColor(static_cast<int32_t>(rgb));
  Refresh(true);
  return S_OK;
}

STDMETHODIMP SwfControl::get_Loop(VARIANT_BOOL* loop) {
  return ReportFlag(L"Loop", player_.Loop(), loop);
}

STDMETHODIMP SwfControl::put_Loop(VARIANT_BOOL loop) {
  TracePut(L"Loop", loop ? 1 : 0);
  player_.PutLoop(loop != VARIANT_FALSE, Now());
  Refresh(false);
  return S_OK;
}

STDMETHODIMP SwfControl::get_Movie(BSTR* movie) {
  if (!movie) return E_POINTER;
  const std::wstring& name = player_.Movie();
  *movie = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
  if (!*movie) return E_OUTOFMEMORY;
  if (trace_.Enabled()) trace_.Line(L"get Movie -> " + name);
  return S_OK;
}

STDMETHODIMP SwfControl::put_Movie(BSTR movie) {
  const std::wstring name = movie ? std::wstring(movie, SysStringLen(movie)) : std::wstring();
  if (trace_.Enabled()) trace_.Line(L"put Movie " + name);
  player_.PutMovie(name, Now());
  Refresh(true);
  return S_OK;
}

STDMETHODIMP SwfControl::get_FrameNum(long* frame) {
  return Report(L"FrameNum", static_cast<long>(player_.FrameNum(Now())), frame);
}

STDMETHODIMP SwfControl::put_FrameNum(long frame) {
  TracePut(L"FrameNum", frame);
  player_.PutFrameNum(static_cast<int32_t>(frame), Now());
  Refresh(false);
  return S_OK;
}

STDMETHODIMP SwfControl::SetZoomRect(long, long, long, long) {
  if (trace_.Enabled()) trace_.Line(L"SetZoomRect");
  return S_OK;
}

STDMETHODIMP SwfControl::Zoom(int) {
  if (trace_.Enabled()) trace_.Line(L"Zoom");
  return S_OK;
}

STDMETHODIMP SwfControl::Pan(long, long, int) {
  if (trace_.Enabled()) trace_.Line(L"Pan");
  return S_OK;
}

STDMETHODIMP SwfControl::Play() {
  if (trace_.Enabled()) trace_.Line(L"Play");
  player_.Play(Now());
  Refresh(false);
  return S_OK;
}

STDMETHODIMP SwfControl::Stop() {
  if (trace_.Enabled()) trace_.Line(L"Stop");
  player_.Stop(Now());
  Refresh(false);
  return S_OK;
}

STDMETHODIMP SwfControl::Back() {
  if (trace_.Enabled()) trace_.Line(L"Back");
  const int64_t now = Now();
  const int32_t frame = player_.FrameNum(now);
  player_.Stop(now);
  if (frame > 0) player_.PutFrameNum(frame - 1, now);
  Refresh(false);
  return S_OK;
}

STDMETHODIMP SwfControl::Forward() {
  if (trace_.Enabled()) trace_.Line(L"Forward");
  const int64_t now = Now();
  const int32_t frame = player_.FrameNum(now);
  player_.Stop(now);
  if (frame >= 0) player_.PutFrameNum(frame + 1, now);
  Refresh(false);
  return S_OK;
}

STDMETHODIMP SwfControl::Rewind() {
  if (trace_.Enabled()) trace_.Line(L"Rewind");
  player_.Rewind(Now());
  Refresh(false);
  return S_OK;
}

// ---- Drawing and timing

void SwfControl::Refresh(bool wholeStage) {
  if (!window_) return;
  if (wholeStage) {
    InvalidateRect(window_, nullptr, FALSE);
  } else {
    const RECT marker = FrameMarkerRect();
    InvalidateRect(window_, &marker, FALSE);
  }
  ScheduleTimer();
}

void SwfControl::ScheduleTimer() {
  if (!window_) return;
  const int64_t wait = player_.MillisecondsToNextFrame(Now());
  if (wait < 0) {
    if (timerInterval_) KillTimer(window_, kFrameTimer);
    timerInterval_ = 0;
    return;
  }
  const UINT interval =
      static_cast<UINT>(std::clamp<int64_t>(wait, kShortestFrameMs, kLongestWaitMs));
  // Re-arming only on a change keeps a steady movie on one steady timer.
  if (interval != timerInterval_) {
    SetTimer(window_, kFrameTimer, interval, nullptr);
    timerInterval_ = interval;
  }
}

void SwfControl::OnTimer() {
  const int64_t now = Now();
  if (player_.FrameNum(now) != paintedFrame_) {
    const RECT marker = FrameMarkerRect();
    InvalidateRect(window_, &marker, FALSE);
  }
  // The frame period is steady, so keep the timer at it; only a stopped
  // movie (or one near a very long frame) changes the interval.
  const int64_t wait = player_.MillisecondsToNextFrame(now);
  if (wait < 0) {
    KillTimer(window_, kFrameTimer);
    timerInterval_ = 0;
  } else if (timerInterval_ == 0 || wait > static_cast<int64_t>(timerInterval_) * 2) {
    ScheduleTimer();
  }
}

void SwfControl::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (!dc) return;
  RECT client;
  GetClientRect(window_, &client);
  const int32_t frame = player_.FrameNum(Now());
  const uint32_t rgb = player_.StageRgb();
  // Only the damaged part needs filling; the marker is drawn where it lies.
  PaintStage(dc, client, rgb, frame);
  paintedFrame_ = frame;
  EndPaint(window_, &paint);
}

LRESULT CALLBACK SwfControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* control = reinterpret_cast<SwfControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (control) {
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        control->Paint();
        return 0;
      case WM_TIMER:
        if (wParam == kFrameTimer) {
          control->OnTimer();
          return 0;
        }
        break;
      case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        control->window_ = nullptr;
        control->timerInterval_ = 0;
        break;
      default:
        break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// ---- In-place activation

HRESULT SwfControl::ActivateInPlace(IOleClientSite* site, HWND parentHint, LPCRECT positionHint,
                                    bool uiActivate) {
  if (!inPlaceSite_) {
    if (!site) site = site_;
    if (!site) return E_UNEXPECTED;
    IOleInPlaceSite* inPlaceSite = nullptr;
    if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite))) ||
        !inPlaceSite) {
      return E_NOINTERFACE;
    }
    if (inPlaceSite->CanInPlaceActivate() != S_OK) {
      inPlaceSite->Release();
      return E_FAIL;
    }
    inPlaceSite->OnInPlaceActivate();
    inPlaceSite_ = inPlaceSite;
  }

  if (!window_) {
    HWND parent = nullptr;
    if (FAILED(inPlaceSite_->GetWindow(&parent)) || !parent) parent = parentHint;
    if (!parent) return E_FAIL;
    OLEINPLACEFRAMEINFO frameInfo = {sizeof frameInfo};
    RECT position = {0, 0, 0, 0}, clip = {0, 0, 0, 0};
    ReleaseAndClear(frame_);
    ReleaseAndClear(document_);
    if (SUCCEEDED(inPlaceSite_->GetWindowContext(&frame_, &document_, &position, &clip,
                                                 &frameInfo))) {
      position_ = position;
    } else if (positionHint) {
      position_ = *positionHint;
    }
    if (!RegisterStageClass(&SwfControl::WindowProc)) return E_FAIL;
    window_ = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPSIBLINGS, position_.left,
                              position_.top, position_.right - position_.left,
                              position_.bottom - position_.top, parent, nullptr, Module(), this);
    if (!window_) return HRESULT_FROM_WIN32(GetLastError());
    paintedFrame_ = -1;
    ScheduleTimer();
  }
  ShowWindow(window_, SW_SHOWNA);

  if (uiActivate && !uiActive_) {
    uiActive_ = true;
    inPlaceSite_->OnUIActivate();
    IOleInPlaceActiveObject* self = this;
    if (frame_) frame_->SetActiveObject(self, L"SWF player");
    if (document_) document_->SetActiveObject(self, L"SWF player");
  }
  return S_OK;
}

void SwfControl::ReleaseInPlaceSite() {
  ReleaseAndClear(frame_);
  ReleaseAndClear(document_);
  ReleaseAndClear(inPlaceSite_);
}

STDMETHODIMP SwfControl::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return window_ ? S_OK : E_FAIL;
}

STDMETHODIMP SwfControl::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP SwfControl::InPlaceDeactivate() {
  if (!inPlaceSite_ && !window_) return S_OK;
  UIDeactivate();
  if (window_) {
    HWND window = window_;
    window_ = nullptr;
    timerInterval_ = 0;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
  // The site may release us from inside its notification.
  AddRef();
  if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
  ReleaseInPlaceSite();
  Release();
  return S_OK;
}

STDMETHODIMP SwfControl::UIDeactivate() {
  if (!uiActive_) return S_OK;
  uiActive_ = false;
  if (frame_) frame_->SetActiveObject(nullptr, nullptr);
  if (document_) document_->SetActiveObject(nullptr, nullptr);
  if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
  return S_OK;
}

STDMETHODIMP SwfControl::SetObjectRects(LPCRECT position, LPCRECT) {
  if (!position) return E_POINTER;
  position_ = *position;
  if (window_) {
    MoveWindow(window_, position_.left, position_.top, position_.right - position_.left,
               position_.bottom - position_.top, TRUE);
  }
  return S_OK;
}

STDMETHODIMP SwfControl::ReactivateAndUndo() { return INPLACE_E_NOTUNDOABLE; }
STDMETHODIMP SwfControl::TranslateAccelerator(LPMSG) { return S_FALSE; }
STDMETHODIMP SwfControl::OnFrameWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP SwfControl::OnDocWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP SwfControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
STDMETHODIMP SwfControl::EnableModeless(BOOL) { return S_OK; }

// ---- IOleObject

STDMETHODIMP SwfControl::SetClientSite(IOleClientSite* site) {
  if (site) site->AddRef();
  ReleaseAndClear(site_);
  site_ = site;
  return S_OK;
}

STDMETHODIMP SwfControl::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = site_;
  if (site_) site_->AddRef();
  return S_OK;
}

STDMETHODIMP SwfControl::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

STDMETHODIMP SwfControl::Close(DWORD) {
  AddRef();
  InPlaceDeactivate();
  if (adviseHolder_) adviseHolder_->SendOnClose();
  Release();
  return S_OK;
}

STDMETHODIMP SwfControl::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }

STDMETHODIMP SwfControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP SwfControl::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }

STDMETHODIMP SwfControl::GetClipboardData(DWORD, IDataObject** data) {
  if (data) *data = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP SwfControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                LPCRECT position) {
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_OPEN:
    case OLEIVERB_INPLACEACTIVATE:
      return ActivateInPlace(site, parent, position, false);
    case OLEIVERB_UIACTIVATE:
      return ActivateInPlace(site, parent, position, true);
    case OLEIVERB_HIDE:
      UIDeactivate();
      if (window_) ShowWindow(window_, SW_HIDE);
      return S_OK;
    default:
      return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
  }
}

STDMETHODIMP SwfControl::EnumVerbs(IEnumOLEVERB** verbs) {
  if (verbs) *verbs = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP SwfControl::Update() { return S_OK; }
STDMETHODIMP SwfControl::IsUpToDate() { return S_OK; }

STDMETHODIMP SwfControl::GetUserClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_ShockwaveFlash;
  return S_OK;
}

STDMETHODIMP SwfControl::GetUserType(DWORD, LPOLESTR* type) {
  if (type) *type = nullptr;
  return OLE_S_USEREG;
}

STDMETHODIMP SwfControl::SetExtent(DWORD aspect, SIZEL* size) {
  if (!size) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  extent_ = *size;
  return S_OK;
}

STDMETHODIMP SwfControl::GetExtent(DWORD aspect, SIZEL* size) {
  if (!size) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  *size = extent_;
  return S_OK;
}

STDMETHODIMP SwfControl::Advise(IAdviseSink* sink, DWORD* connection) {
  if (!adviseHolder_ && FAILED(CreateOleAdviseHolder(&adviseHolder_))) return E_OUTOFMEMORY;
  return adviseHolder_->Advise(sink, connection);
}

STDMETHODIMP SwfControl::Unadvise(DWORD connection) {
  return adviseHolder_ ? adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

STDMETHODIMP SwfControl::EnumAdvise(IEnumSTATDATA** advise) {
  if (!advise) return E_POINTER;
  *advise = nullptr;
  return adviseHolder_ ? adviseHolder_->EnumAdvise(advise) : E_FAIL;
}

STDMETHODIMP SwfControl::GetMiscStatus(DWORD, DWORD* status) {
  if (!status) return E_POINTER;
  *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
            OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
  return S_OK;
}

STDMETHODIMP SwfControl::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// ---- IOleControl

STDMETHODIMP SwfControl::GetControlInfo(CONTROLINFO* info) {
  if (!info) return E_POINTER;
  info->cb = sizeof *info;
  info->hAccel = nullptr;
  info->cAccel = 0;
  info->dwFlags = 0;
  return S_OK;
}

STDMETHODIMP SwfControl::OnMnemonic(MSG*) { return E_NOTIMPL; }
STDMETHODIMP SwfControl::OnAmbientPropertyChange(DISPID) { return S_OK; }
STDMETHODIMP SwfControl::FreezeEvents(BOOL) { return S_OK; }

// ---- IViewObject2: for containers that draw the control themselves.

STDMETHODIMP SwfControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC drawDc,
                              LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
                              ULONG_PTR) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!drawDc || !bounds) return E_INVALIDARG;
  const RECT area = {bounds->left, bounds->top, bounds->right, bounds->bottom};
  PaintStage(drawDc, area, player_.StageRgb(), player_.FrameNum(Now()));
  return S_OK;
}

STDMETHODIMP SwfControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC,
                                     LOGPALETTE** colors) {
  if (colors) *colors = nullptr;
  return S_FALSE;
}

STDMETHODIMP SwfControl::Freeze(DWORD, LONG, void*, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP SwfControl::Unfreeze(DWORD) { return E_NOTIMPL; }

STDMETHODIMP SwfControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
  if (sink) sink->AddRef();
  ReleaseAndClear(viewSink_);
  viewSink_ = sink;
  viewAspects_ = aspects;
  viewAdviseFlags_ = flags;
  return S_OK;
}

STDMETHODIMP SwfControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  if (aspects) *aspects = viewAspects_;
  if (flags) *flags = viewAdviseFlags_;
  if (sink) {
    *sink = viewSink_;
    if (viewSink_) viewSink_->AddRef();
  }
  return S_OK;
}

STDMETHODIMP SwfControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
  return GetExtent(aspect, size);
}

// ---- Persistence

STDMETHODIMP SwfControl::GetClassID(CLSID* clsid) { return GetUserClassID(clsid); }
STDMETHODIMP SwfControl::IsDirty() { return S_FALSE; }
STDMETHODIMP SwfControl::Load(LPSTREAM) { return S_OK; }
STDMETHODIMP SwfControl::Save(LPSTREAM, BOOL) { return S_OK; }

STDMETHODIMP SwfControl::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  size->QuadPart = 0;
  return S_OK;
}

STDMETHODIMP SwfControl::InitNew() { return S_OK; }

STDMETHODIMP SwfControl::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  if (SUCCEEDED(bag->Read(L"Movie", &value, log)) && value.vt == VT_BSTR && value.bstrVal &&
      SysStringLen(value.bstrVal) > 0) {
    put_Movie(value.bstrVal);
  }
  VariantClear(&value);
  return S_OK;
}

STDMETHODIMP SwfControl::Save(IPropertyBag*, BOOL, BOOL) { return S_OK; }

}  // namespace swfctl
