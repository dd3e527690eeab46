// Persistence: nothing worth keeping is stored; a property bag may name the
// movie.
#include "swfplayer/control/swf_control_win.h"

namespace swfctl {

// ---- Persistence

STDMETHODIMP SwfControl::GetClassID(CLSID* clsid) { return GetUserClassID(clsid); }
// The control never reports itself dirty. Stream loads and saves read and write nothing.
STDMETHODIMP SwfControl::IsDirty() { return S_FALSE; }
STDMETHODIMP SwfControl::Load(LPSTREAM) { return S_OK; }
STDMETHODIMP SwfControl::Save(LPSTREAM, BOOL) { return S_OK; }

STDMETHODIMP SwfControl::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  // Nothing is written to a stream, so the size needed is 0.
  size->QuadPart = 0;
  return S_OK;
}

STDMETHODIMP SwfControl::InitNew() { return S_OK; }

STDMETHODIMP SwfControl::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  VARIANT value;
  VariantInit(&value);
  // Setting the type to VT_BSTR asks the bag for a string. Only a non-empty string is passed on to
  // put_Movie. The result is S_OK even when the bag has no Movie.
  value.vt = VT_BSTR;
  if (SUCCEEDED(bag->Read(L"Movie", &value, log)) && value.vt == VT_BSTR && value.bstrVal &&
      SysStringLen(value.bstrVal) > 0) {
    put_Movie(value.bstrVal);  // guarded itself
  }
  // VariantClear frees whatever string the bag allocated.
  VariantClear(&value);
  return S_OK;
}

STDMETHODIMP SwfControl::Save(IPropertyBag*, BOOL, BOOL) { return S_OK; }

}  // namespace swfctl
