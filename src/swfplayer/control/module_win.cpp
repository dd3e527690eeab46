// The DLL's entry points: the class factory, the unload check, and the
// registration under the Flash control's class identifier that our scripts
// run in their own Wine prefixes.
#include "swfplayer/control/module_win.h"

#include <olectl.h>

#include <new>
#include <string>

#include "swfplayer/control/swf_control_win.h"
#include "swfplayer/shockwave_flash.h"

namespace swfctl {
namespace {

HINSTANCE g_module = nullptr;
LONG g_objects = 0;
LONG g_locks = 0;

class ClassFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // One static factory: its references only keep the DLL loaded.
  STDMETHODIMP_(ULONG) AddRef() override {
    LockModule(true);
    return 2;
  }
  STDMETHODIMP_(ULONG) Release() override {
    LockModule(false);
    return 1;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object) *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return CreateSwfControl(iid, object);
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    LockModule(lock != FALSE);
    return S_OK;
  }
};

ClassFactory g_factory;

const wchar_t kClassKey[] = L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";
const wchar_t kServerKey[] = L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}\\InprocServer32";

std::wstring ModulePath() {
  wchar_t path[MAX_PATH * 2];
  const DWORD size = GetModuleFileNameW(g_module, path, ARRAYSIZE(path));
  return size > 0 && size < ARRAYSIZE(path) ? std::wstring(path, size) : std::wstring();
}

// The server registered now, or empty.
std::wstring RegisteredServer() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kServerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  wchar_t value[MAX_PATH * 2] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  DWORD type = 0;
  const LONG result =
      RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return value;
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
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const LONG result =
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace

HINSTANCE Module() { return g_module; }
void ObjectCreated() { InterlockedIncrement(&g_objects); }
void ObjectDestroyed() { InterlockedDecrement(&g_objects); }
void LockModule(bool lock) {
  if (lock) {
    InterlockedIncrement(&g_locks);
  } else {
    InterlockedDecrement(&g_locks);
  }
}
bool ModuleInUse() { return g_objects > 0 || g_locks > 0; }

}  // namespace swfctl

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    swfctl::g_module = instance;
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
  return swfctl::g_factory.QueryInterface(iid, object);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return swfctl::ModuleInUse() ? S_FALSE : S_OK;
}

// Never takes over a class identifier that another, existing server holds:
// a machine with the real control keeps it.
HRESULT STDAPICALLTYPE DllRegisterServer() {
  const std::wstring path = swfctl::ModulePath();
  if (path.empty()) return SELFREG_E_CLASS;
  const std::wstring current = swfctl::RegisteredServer();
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
}

// Removes the registration only where it is ours.
HRESULT STDAPICALLTYPE DllUnregisterServer() {
  const std::wstring current = swfctl::RegisteredServer();
  if (current.empty()) return S_OK;
  if (!swfctl::SameFile(current, swfctl::ModulePath()) && !swfctl::IsOurs(current)) return S_OK;
  const LONG result = RegDeleteTreeW(HKEY_CLASSES_ROOT, swfctl::kClassKey);
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

}  // extern "C"
