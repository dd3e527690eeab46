// The OLE object: its client site, verbs, extent and advise sinks, and
// activation in place inside the container's window.
#include "swfplayer/control/swf_control_win.h"

#include <olectl.h>

#include <utility>

#include "swfplayer/control/control_helpers_win.h"

namespace swfctl {

// ---- In-place activation

HRESULT SwfControl::ActivateInPlace(IOleClientSite* site, HWND parentHint, LPCRECT positionHint,
                                    bool uiActivate) {
  // The in-place site is resolved only on the first activation. The site passed in is used, or the
  // stored client site if none is given. It must offer IOleInPlaceSite and answer exactly S_OK to
  // CanInPlaceActivate, and it is told of the activation before it is kept.
  if (!inPlaceSite_) {
    if (!site) site = site_.Get();
    if (!site) return E_UNEXPECTED;
    win::ComPtr<IOleInPlaceSite> inPlaceSite;
    if (FAILED(win::ComPtr<IOleClientSite>::Share(site).Query(IID_IOleInPlaceSite, inPlaceSite))) {
      return E_NOINTERFACE;
    }
    if (inPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
    inPlaceSite->OnInPlaceActivate();
    inPlaceSite_ = std::move(inPlaceSite);
  }

  if (!window_) {
    HWND parent = nullptr;
    // The site's window is preferred as the parent. The caller's hint is used only when the site
    // gives none.
    if (FAILED(inPlaceSite_->GetWindow(&parent)) || !parent) parent = parentHint;
    if (!parent) return E_FAIL;
    OLEINPLACEFRAMEINFO frameInfo = {sizeof frameInfo};
    RECT position = {0, 0, 0, 0}, clip = {0, 0, 0, 0};
    // GetWindowContext fills frame_ and document_ and sets the position. If it fails, the hint is
    // used. With neither, the last position_ from SetObjectRects stays.
    if (SUCCEEDED(inPlaceSite_->GetWindowContext(frame_.Put(), document_.Put(), &position, &clip,
                                                 &frameInfo))) {
      position_ = position;
    } else if (positionHint) {
      position_ = *positionHint;
    }
    // CreateStageWindow sizes the window from position_, so the position has to be settled first.
    const HRESULT created = CreateStageWindow(parent);
    if (FAILED(created)) return created;
  }
  // SW_SHOWNA shows the window without taking activation from the container.
  ShowWindow(window_, SW_SHOWNA);

  // UI activation is done once. The control registers itself as the active object with the frame
  // and the document when these exist.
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
  frame_.Reset();
  document_.Reset();
  inPlaceSite_.Reset();
}

STDMETHODIMP SwfControl::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return window_ ? S_OK : E_FAIL;
}

STDMETHODIMP SwfControl::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// With neither a site nor a window, there is nothing to undo.
STDMETHODIMP SwfControl::InPlaceDeactivate() {
  if (!inPlaceSite_ && !window_) return S_OK;
  // The site may release us from inside its notification.
  AddRef();
  const HRESULT hr = Guarded([&] {
    UIDeactivate();
    if (window_) {
      HWND window = window_;
      // window_ and the window's user data are cleared before DestroyWindow, so WindowProc sends
      // the destroy messages straight to DefWindowProc. timerInterval_ is zeroed because
      // ScheduleTimer only arms a timer when the interval differs from it. A stale value would
      // leave a later window without a timer.
      window_ = nullptr;
      timerInterval_ = 0;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      DestroyWindow(window);
    }
    // The site is told only after the window is gone, and then all site pointers are dropped.
    if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
    ReleaseInPlaceSite();
    return S_OK;
  });
  Release();
  return hr;
}

STDMETHODIMP SwfControl::UIDeactivate() {
  if (!uiActive_) return S_OK;
  uiActive_ = false;
  if (frame_) frame_->SetActiveObject(nullptr, nullptr);
  if (document_) document_->SetActiveObject(nullptr, nullptr);
  if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
  return S_OK;
}

// The clip rectangle is ignored. The position is kept even with no window, so a window created
// later starts there.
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
// S_FALSE tells the container that the message was not handled here.
STDMETHODIMP SwfControl::TranslateAccelerator(LPMSG) { return S_FALSE; }
STDMETHODIMP SwfControl::OnFrameWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP SwfControl::OnDocWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP SwfControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
STDMETHODIMP SwfControl::EnableModeless(BOOL) { return S_OK; }

// ---- IOleObject

STDMETHODIMP SwfControl::SetClientSite(IOleClientSite* site) {
  // A null site is accepted and clears the stored one.
  site_ = win::ComPtr<IOleClientSite>::Share(site);
  return S_OK;
}

STDMETHODIMP SwfControl::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  site_.CopyTo(site);
  return S_OK;
}

STDMETHODIMP SwfControl::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

STDMETHODIMP SwfControl::Close(DWORD) {
  // The extra reference keeps the object alive while deactivation and the advise sinks may release
  // it. OnClose goes out only after the window is gone.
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
  return Guarded([&] {
    // The primary, show, open and in-place verbs all activate in place without UI. Only
    // OLEIVERB_UIACTIVATE also UI-activates. Hide ends UI activation and hides the window but
    // keeps the site.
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
        // An unknown positive verb gets OLEOBJ_S_INVALIDVERB. An unknown negative one gets
        // E_NOTIMPL.
        return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
    }
  });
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
  // OLE_S_USEREG has the caller read the user type name from the registry instead.
  return OLE_S_USEREG;
}

STDMETHODIMP SwfControl::SetExtent(DWORD aspect, SIZEL* size) {
  if (!size) return E_POINTER;
  // Only the content aspect is kept. The stored extent is what both GetExtent overloads return.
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
  // The advise holder is created on the first Advise. Any failure to create it is reported as
  // E_OUTOFMEMORY.
  if (!adviseHolder_ && FAILED(CreateOleAdviseHolder(adviseHolder_.Put()))) return E_OUTOFMEMORY;
  return adviseHolder_->Advise(sink, connection);
}

STDMETHODIMP SwfControl::Unadvise(DWORD connection) {
  // Before any Advise there are no connections to remove.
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

}  // namespace swfctl
