// Hosts the SWF player control the way a container does and reports on it:
//   swf_host <movie> [seconds] [width height]
// The control comes from the registered class when there is one, else from
// swfplayer.dll beside this program. Prints the frames read every second,
// the colour in the middle of the control, and the CPU time of the process
// with the movie playing against the same wait with no movie, so that the
// control's own cost (frame timer and painting) stands out.
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ole_test_site.h"
#include "swfplayer/shockwave_flash.h"

namespace {

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](const FILETIME& t) {
    return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

void PumpFor(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

IOleObject* CreateControl(const char** from) {
  IOleObject* object = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShockwaveFlash, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IOleObject, reinterpret_cast<void**>(&object)))) {
    *from = "registered class";
    return object;
  }
  char path[MAX_PATH];
  const DWORD size = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dll(path, size);
  dll = dll.substr(0, dll.find_last_of('\\') + 1) + "swfplayer.dll";
  HMODULE module = LoadLibraryA(dll.c_str());
  if (!module) return nullptr;
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  auto get = reinterpret_cast<GetClassObject>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  IClassFactory* factory = nullptr;
  if (!get || FAILED(get(CLSID_ShockwaveFlash, IID_IClassFactory,
                         reinterpret_cast<void**>(&factory)))) {
    return nullptr;
  }
  factory->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(&object));
  factory->Release();
  *from = "swfplayer.dll beside swf_host";
  return object;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: swf_host <movie> [seconds] [width height]\n");
    return 2;
  }
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
  const int width = argc > 4 ? std::atoi(argv[3]) : 1024;
  const int height = argc > 4 ? std::atoi(argv[4]) : 768;
  if (FAILED(OleInitialize(nullptr))) return 1;

  HWND host = CreateWindowExA(0, "STATIC", "swf_host", WS_POPUP | WS_VISIBLE, 0, 0, width,
                              height, nullptr, nullptr, nullptr, nullptr);
  const char* from = "";
  IOleObject* object = CreateControl(&from);
  if (!host || !object) {
    std::printf("swf_host: cannot create the control\n");
    return 1;
  }
  MinimalSite site(host);
  object->SetClientSite(&site);
  RECT area = {0, 0, width, height};
  object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, host, &area);
  IShockwaveFlash* flash = nullptr;
  object->QueryInterface(IID_IShockwaveFlash, reinterpret_cast<void**>(&flash));
  HWND window = nullptr;
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IOleInPlaceObject,
                                       reinterpret_cast<void**>(&inPlace)))) {
    inPlace->GetWindow(&window);
    inPlace->Release();
  }
  std::printf("swf_host: control from %s, %dx%d\n", from, width, height);

  // The same wait without a movie first: the host's own cost.
  PumpFor(500);
  double cpu = CpuSeconds();
  PumpFor(static_cast<DWORD>(seconds) * 1000);
  const double idle = CpuSeconds() - cpu;

  const std::wstring movie(argv[1], argv[1] + std::strlen(argv[1]));
  BSTR name = SysAllocString(movie.c_str());
  flash->put_Movie(name);
  SysFreeString(name);
  long total = 0;
  flash->get_TotalFrames(&total);
  cpu = CpuSeconds();
  for (int second = 0; second < seconds; ++second) {
    PumpFor(1000);
    long frame = 0;
    flash->get_FrameNum(&frame);
    std::printf("swf_host: after %ds FrameNum %ld of %ld\n", second + 1, frame, total);
  }
  const double playing = CpuSeconds() - cpu;

  COLORREF middle = CLR_INVALID;
  if (window) {
    HDC dc = GetDC(window);
    middle = GetPixel(dc, width / 2, height / 2);
    ReleaseDC(window, dc);
  }
  std::printf("swf_host: middle pixel %02X%02X%02X (RRGGBB)\n", GetRValue(middle),
              GetGValue(middle), GetBValue(middle));
  std::printf("swf_host: CPU over %ds: idle host %.3fs, playing %.3fs, control %.2f%% of one core\n",
              seconds, idle, playing, 100.0 * (playing - idle) / seconds);
  std::fflush(stdout);

  flash->Release();
  object->Close(OLECLOSE_NOSAVE);
  object->SetClientSite(nullptr);
  object->Release();
  // Ending without destroying the shown window: under Wine that wait is long.
  ExitProcess(0);
}
