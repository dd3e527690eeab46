#include "show/flash_host_win.h"

#include <ocidl.h>

#include <utility>

#include "common/scoped_win.h"

namespace {

constexpr char kHostClass[] = "TShockwaveFlash";

bool RegisterHostClass() {
  WNDCLASSEXA wc = {sizeof(wc)};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kHostClass;
  return win::RegisterWindowClassOnce(wc);
}

}  // namespace

std::unique_ptr<TShockwaveFlash> TShockwaveFlash::Create(const CLSID& clsid, HWND parent) {
  win::ComPtr<IOleObject> object;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, object.PutVoid())) ||
      !object) {
    return nullptr;
  }
  return Host(std::move(object), parent);
}

std::unique_ptr<TShockwaveFlash> TShockwaveFlash::Create(IClassFactory& factory, HWND parent) {
  win::ComPtr<IOleObject> object;
  if (FAILED(factory.CreateInstance(nullptr, IID_IOleObject, object.PutVoid())) || !object) {
    return nullptr;
  }
  return Host(std::move(object), parent);
}

std::unique_ptr<TShockwaveFlash> TShockwaveFlash::Host(win::ComPtr<IOleObject> object, HWND parent) {
  std::unique_ptr<TShockwaveFlash> control(new TShockwaveFlash());
  control->object_ = std::move(object);
  if (!control->Activate(parent)) return nullptr;
  return control;
}

bool TShockwaveFlash::Activate(HWND parent) {
  if (!RegisterHostClass()) return false;
  RECT client = {};
  GetClientRect(parent, &client);
  window_ = CreateWindowExA(0, kHostClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            client.right, client.bottom, parent, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
  if (!window_) return false;
  site_ = FlashSite::Create(window_, GetAncestor(parent, GA_ROOT));
  if (!site_) return false;

  object_->SetClientSite(site_.Get());
  win::ComPtr<IPersistStreamInit> persist;
  if (SUCCEEDED(object_.Query(IID_IPersistStreamInit, persist))) persist->InitNew();
  object_->SetHostNames(L"FlashSaver", nullptr);
  OleSetContainedObject(object_.Get(), TRUE);

  RECT area = {0, 0, client.right, client.bottom};
  if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, window_, &area)) &&
      FAILED(object_->DoVerb(OLEIVERB_SHOW, nullptr, site_.Get(), 0, window_, &area))) {
    return false;
  }
  if (SUCCEEDED(object_.Query(IID_IOleInPlaceObject, inPlace_))) {
    site_->SetInPlaceObject(inPlace_);
    inPlace_->SetObjectRects(&area, &area);
  }
  if (FAILED(object_.Query(IID_IDispatch, dispatch_))) return false;
  object_.Query(IID_IShockwaveFlash, flash_);
  object_.Query(IID_IStageFrames, frames_);
  return true;
}

TShockwaveFlash::~TShockwaveFlash() { Release(); }

void TShockwaveFlash::Release() {
  frames_.Reset();
  flash_.Reset();
  dispatch_.Reset();
  if (inPlace_) {
    inPlace_->InPlaceDeactivate();
    inPlace_.Reset();
  }
  // The site held the in-place object too; the control holds the site.
  if (site_) site_->SetInPlaceObject(nullptr);
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    object_.Reset();
  }
  site_.Reset();
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
}

void TShockwaveFlash::FillParent() {
  if (!window_) return;
  RECT client = {};
  GetClientRect(GetParent(window_), &client);
  MoveWindow(window_, 0, 0, client.right, client.bottom, TRUE);
  if (inPlace_) {
    RECT area = {0, 0, client.right, client.bottom};
    inPlace_->SetObjectRects(&area, &area);
  }
}

bool TShockwaveFlash::Invoke(DISPID id, WORD flags, VARIANT* argument, VARIANT* result) {
  if (!dispatch_) return false;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params = {};
  if (argument) {
    params.rgvarg = argument;
    params.cArgs = 1;
    if (flags == DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &named;
      params.cNamedArgs = 1;
    }
  }
  EXCEPINFO exception = {};
  UINT badArgument = 0;
  const HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                       &exception, &badArgument);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return SUCCEEDED(hr);
}

bool TShockwaveFlash::PutInt(DISPID id, int32_t value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return Invoke(id, DISPATCH_PROPERTYPUT, &v, nullptr);
}

bool TShockwaveFlash::PutText(DISPID id, const std::wstring& value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  if (!v.bstrVal) return false;
  const bool ok = Invoke(id, DISPATCH_PROPERTYPUT, &v, nullptr);
  VariantClear(&v);
  return ok;
}

std::optional<int32_t> TShockwaveFlash::GetInt(DISPID id) {
  VARIANT v;
  VariantInit(&v);
  std::optional<int32_t> value;
  if (Invoke(id, DISPATCH_PROPERTYGET, nullptr, &v) &&
      SUCCEEDED(VariantChangeType(&v, &v, 0, VT_I4))) {
    value = v.lVal;
  }
  VariantClear(&v);
  return value;
}

std::optional<std::wstring> TShockwaveFlash::GetText(DISPID id) {
  VARIANT v;
  VariantInit(&v);
  std::optional<std::wstring> value;
  if (Invoke(id, DISPATCH_PROPERTYGET, nullptr, &v) &&
      SUCCEEDED(VariantChangeType(&v, &v, 0, VT_BSTR))) {
    value = v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring();
  }
  VariantClear(&v);
  return value;
}

bool TShockwaveFlash::Play() { return flash_ && SUCCEEDED(flash_->Play()); }

bool TShockwaveFlash::Rewind() { return flash_ && SUCCEEDED(flash_->Rewind()); }

bool TShockwaveFlash::CopyFrame(HDC dc, const RECT& target, ULONG& serial) {
  return frames_ && frames_->CopyFrame(dc, &target, &serial) == S_OK;
}

void TShockwaveFlash::SetDisplayOn(bool on) {
  if (frames_) frames_->SetDisplayOn(on ? TRUE : FALSE);
}

void TShockwaveFlash::SetMuted(bool muted) {
  if (frames_) frames_->SetMuted(muted ? TRUE : FALSE);
}
