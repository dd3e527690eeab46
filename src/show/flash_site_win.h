// The container side the Flash control talks to: the client site and the
// in-place site over the host window the control lives in, and the in-place
// frame over the top-level window that holds it. Everything a document
// container would add (menus, tool space, undo, saving) is declined.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <utility>

#include "common/com_ptr_win.h"

class FlashSite final : public IOleClientSite, public IOleInPlaceSite {
 public:
  // window: the host window the control is activated in; frame: the
  // top-level window around it.
  static win::ComPtr<FlashSite> Create(HWND window, HWND frame);
  // The control's in-place object, told about position changes. The host
  // clears it before it lets the control go: the two hold each other.
  void SetInPlaceObject(win::ComPtr<IOleInPlaceObject> object) { inPlace_ = std::move(object); }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override;

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override;
  STDMETHODIMP GetContainer(IOleContainer** out) override;
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow: the host window.
  STDMETHODIMP GetWindow(HWND* out) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  STDMETHODIMP OnPosRectChange(LPCRECT position) override;

 private:
  // The frame is a window of its own, so it answers GetWindow with the
  // top-level window; it lives inside the site and shares its count.
  class Frame final : public IOleInPlaceFrame {
   public:
    Frame(FlashSite& site, HWND window) : site_(site), window_(window) {}
    HWND Window() const { return window_; }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return site_.QueryInterface(iid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return site_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return site_.Release(); }

    // IOleWindow: the top-level window.
    STDMETHODIMP GetWindow(HWND* out) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceUIWindow
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }

    // IOleInPlaceFrame
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

   private:
    FlashSite& site_;
    HWND window_;
  };

  FlashSite(HWND window, HWND frame) : window_(window), frame_(*this, frame) {}
  ~FlashSite() = default;

  ULONG references_ = 1;
  HWND window_;
  Frame frame_;
  win::ComPtr<IOleInPlaceObject> inPlace_;
};
