/*
 * Implements the container side of the Flash control's hosting. One site object answers both
 * client-site and in-place-site calls, and an embedded Frame object answers the frame calls, so a
 * single reference count covers both. GetWindowContext gives the control the host window's client
 * area as both its position and its clip, along with the frame's top-level window. OnPosRectChange
 * passes a new position on to the in-place object, once the host has set one.
 */
#include "show/flash_site_win.h"

#include <new>

win::ComPtr<FlashSite> FlashSite::Create(HWND window, HWND frame) {
  return win::ComPtr<FlashSite>::Adopt(new (std::nothrow) FlashSite(window, frame));
}

STDMETHODIMP FlashSite::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // IUnknown is answered through the client-site base, so every query for it, including one made
  // through the frame, returns the same pointer.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *out = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *out = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *out = static_cast<IOleInPlaceFrame*>(&frame_);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) FlashSite::Release() {
  const ULONG left = --references_;
  // The frame is a member of the site, and its Release comes here too, so the last release from
  // either one deletes both.
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP FlashSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP FlashSite::GetContainer(IOleContainer** out) {
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP FlashSite::GetWindow(HWND* out) {
  if (!out) return E_POINTER;
  *out = window_;
  return S_OK;
}

STDMETHODIMP FlashSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                         LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !document || !position || !clip || !info) return E_POINTER;
  *frame = &frame_;
  // The returned frame carries a reference for the caller, and that reference goes to the count
  // the frame shares with the site.
  frame_.AddRef();
  *document = nullptr;
  GetClientRect(window_, position);
  *clip = *position;
  info->cb = sizeof(OLEINPLACEFRAMEINFO);
  info->fMDIApp = FALSE;
  info->hwndFrame = frame_.Window();
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP FlashSite::OnPosRectChange(LPCRECT position) {
  if (inPlace_ && position) inPlace_->SetObjectRects(position, position);
  return S_OK;
}

STDMETHODIMP FlashSite::Frame::GetWindow(HWND* out) {
  if (!out) return E_POINTER;
  *out = window_;
  return S_OK;
}
