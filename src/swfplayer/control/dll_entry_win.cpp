// The DLL's entry points: the class object, the unload check, and the
// registration under the Flash control's class identifier that our scripts
// run in their own Wine prefixes. The saver itself never registers anything:
// it takes the class object straight from the control's library.
#include <olectl.h>

#include <string>

#include "common/registry_win.h"
#include "swfplayer/control/control_helpers_win.h"
#include "swfplayer/control/module_win.h"
#include "swfplayer/control/swf_control_win.h"
#include "swfplayer/shockwave_flash.h"

namespace swfctl {
namespace {

const wchar_t kClassKey[] = L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";
const wchar_t kServerKey[] = L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}\\InprocServer32";

std::wstring ModulePath() {
  wchar_t path[MAX_PATH * 2];
  const DWORD size = GetModuleFileNameW(Module(), path, ARRAYSIZE(path));
  return size > 0 && size < ARRAYSIZE(path) ? std::wstring(path, size) : std::wstring();
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

bool IsOurs(const std::wstring& server) {
  if (server.empty()) return false;
  const size_t slash = server.find_last_of(L"\\/");
  const std::wstring name = slash == std::wstring::npos ? server : server.substr(slash + 1);
  return lstrcmpiW(name.c_str(), L"swfplayer.dll") == 0;
}

bool SetString(HKEY root, const wchar_t* path, const wchar_t* name, const std::wstring& value) {
  win::RegistryKey key;
  return key.Create(root, path) == ERROR_SUCCESS && key.WriteText(name, value) == ERROR_SUCCESS;
}

}  // namespace
}  // namespace swfctl

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    swfctl::SetModule(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && !reserved) {
    swfctl::UnregisterStageClass();
  }
  return TRUE;
}

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != CLSID_ShockwaveFlash) return CLASS_E_CLASSNOTAVAILABLE;
  return swfctl::GetClassFactory(iid, object);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return swfctl::ModuleInUse() ? S_FALSE : S_OK;
}

// Never takes over a class identifier that another, existing server holds:
// a machine with the real control keeps it.
HRESULT STDAPICALLTYPE DllRegisterServer() {
  return swfctl::Guarded([] {
    const std::wstring path = swfctl::ModulePath();
    if (path.empty()) return SELFREG_E_CLASS;
    const std::wstring current = win::RegisteredInprocServer(CLSID_ShockwaveFlash);
    if (!current.empty() && !swfctl::SameFile(current, path) && !swfctl::IsOurs(current) &&
        GetFileAttributesW(current.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return SELFREG_E_CLASS;
    }
    const bool ok = swfctl::SetString(HKEY_CLASSES_ROOT, swfctl::kClassKey, nullptr,
                                      L"SWF player (flashsaver)") &&
                    swfctl::SetString(HKEY_CLASSES_ROOT, swfctl::kServerKey, nullptr, path) &&
                    swfctl::SetString(HKEY_CLASSES_ROOT, swfctl::kServerKey, L"ThreadingModel",
                                      L"Apartment");
    return ok ? S_OK : SELFREG_E_CLASS;
  });
}

// Removes the registration only where it is ours.
HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return swfctl::Guarded([] {
    const std::wstring current = win::RegisteredInprocServer(CLSID_ShockwaveFlash);
    if (current.empty()) return S_OK;
    if (!swfctl::SameFile(current, swfctl::ModulePath()) && !swfctl::IsOurs(current)) return S_OK;
    const LONG result = RegDeleteTreeW(HKEY_CLASSES_ROOT, swfctl::kClassKey);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
  });
}

}  // extern "C"
