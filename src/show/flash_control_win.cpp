#include "show/flash_control_win.h"

#include <string>

#include "common/builder_site.h"
#include "common/com_ptr_win.h"
#include "common/registry_win.h"
#include "common/shell_win.h"
#include "settings/saver_settings.h"
#include "show/flash_engine.h"
#include "show/flash_values.h"
#include "swfplayer/built_in_control_win.h"
#include "swfplayer/shockwave_flash.h"

std::string FlashDownloadPage() {
  return std::string("https://") + kBuilderWebHost +
         "/shockwave/download/index.cgi?P1_Prod_Version=ShockwaveFlash";
}

namespace {

std::optional<TFileVersion> FileVersionOf(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::string block(size, '\0');
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
      infoSize < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  return TFileVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                      HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS)};
}

std::unique_ptr<TShockwaveFlash> CreateBuiltInPlayer(HWND form) {
  win::ComPtr<IClassFactory> factory;
  if (FAILED(swfctl::GetClassFactory(IID_IClassFactory, factory.PutVoid())) || !factory) {
    return nullptr;
  }
  return TShockwaveFlash::Create(*factory, form);
}

}  // namespace

std::unique_ptr<TShockwaveFlash> CreateFlashControl(std::unique_ptr<TShockwaveFlash> existing,
                                                    HWND form, bool& flashFailed) {
  if (existing) return existing;
  const int32_t engine = SaverSetting.FlashEngine;
  // Read only: nothing here writes to the registry.
  const std::wstring server = win::RegisteredInprocServer(CLSID_ShockwaveFlash);
  const std::optional<TFileVersion> version =
      server.empty() ? std::nullopt : FileVersionOf(server);
  std::unique_ptr<TShockwaveFlash> control;
  if (ChooseFlashPlayer(engine, !server.empty(), version) ==
      TFlashPlayerChoice::kInstalledControl) {
    control = TShockwaveFlash::Create(CLSID_ShockwaveFlash, form);
  }
  if (!control && FallsBackToBuiltIn(engine)) control = CreateBuiltInPlayer(form);
  if (control) return control;

  flashFailed = true;
  if (MessageBoxA(form, "Playing Flash failed, Please install Shockware Flash firstly.", "Error",
                  MB_YESNO) == IDYES) {
    OpenLink(FlashDownloadPage());
  }
  return nullptr;
}

void ApplyFlashSettings(TShockwaveFlash& control) {
  control.PutInt(DISPID_FLASH_BACKGROUNDCOLOR,
                 static_cast<int32_t>(ColorToFlashRGB(static_cast<uint32_t>(SaverSetting.FlashColor))));
  control.PutInt(DISPID_FLASH_QUALITY, SaverSetting.FlashQuality);
  control.SetMuted(SaverSetting.FlashMute);
  control.PutInt(DISPID_FLASH_ALIGNMODE, 0);
  if (const std::optional<int32_t> mode = FlashScaleMode(SaverSetting.FlashSize)) {
    control.PutInt(DISPID_FLASH_SCALEMODE, *mode);
  }
}
