// Late binding: every member by name and DISPID, for containers that do not
// call through the vtable.
#include "swfplayer/control/swf_control_win.h"

#include "swfplayer/control/control_helpers_win.h"

namespace swfctl {
namespace {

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
  return Guarded([&] { return InvokeMember(id, flags, params, result, badArgument); });
}

HRESULT SwfControl::InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 UINT* badArgument) {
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

}  // namespace swfctl
