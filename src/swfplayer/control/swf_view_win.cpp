// IOleControl and IViewObject2: the control's answers to its container, and
// drawing for containers that draw it themselves.
#include "swfplayer/control/swf_control_win.h"

#include "swfplayer/control/control_helpers_win.h"
#include "swfplayer/control/stage_painter_win.h"

namespace swfctl {

// ---- IOleControl

STDMETHODIMP SwfControl::GetControlInfo(CONTROLINFO* info) {
  if (!info) return E_POINTER;
  // No accelerators and no flags are reported, so the container routes no keystrokes or mnemonics
  // here.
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
  // Only the content aspect is drawn, into the given bounds. The colour and frame marker are
  // painted afresh from the player, not copied from the stage bitmap. The other parameters are
  // ignored.
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!drawDc || !bounds) return E_INVALIDARG;
  return Guarded([&] {
    const RECT area = {bounds->left, bounds->top, bounds->right, bounds->bottom};
    PaintStage(drawDc, area, player_.StageRgb(), player_.FrameNum(Now()));
    return S_OK;
  });
}

STDMETHODIMP SwfControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC,
                                     LOGPALETTE** colors) {
  if (colors) *colors = nullptr;
  return S_FALSE;
}

STDMETHODIMP SwfControl::Freeze(DWORD, LONG, void*, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP SwfControl::Unfreeze(DWORD) { return E_NOTIMPL; }

STDMETHODIMP SwfControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
  // A null sink clears the stored one. Aspects and flags are kept only so GetAdvise can return
  // them.
  viewSink_ = win::ComPtr<IAdviseSink>::Share(sink);
  viewAspects_ = aspects;
  viewAdviseFlags_ = flags;
  return S_OK;
}

STDMETHODIMP SwfControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  if (aspects) *aspects = viewAspects_;
  if (flags) *flags = viewAdviseFlags_;
  if (sink) viewSink_.CopyTo(sink);
  return S_OK;
}

STDMETHODIMP SwfControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
  // The extent is the same one stored through IOleObject. The index and target device are ignored.
  return GetExtent(aspect, size);
}

}  // namespace swfctl
