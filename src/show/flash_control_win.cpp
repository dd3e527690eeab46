#include "show/flash_control_win.h"

#include "common/builder_site.h"
#include "common/shell_win.h"
#include "settings/saver_settings.h"
#include "show/flash_values.h"
#include "swfplayer/shockwave_flash.h"

std::string FlashDownloadPage() {
  return std::string("https://") + kBuilderWebHost +
         "/shockwave/download/index.cgi?P1_Prod_Version=ShockwaveFlash";
}

std::unique_ptr<TShockwaveFlash> CreateFlashControl(std::unique_ptr<TShockwaveFlash> existing,
                                                    HWND form, bool& flashFailed) {
  if (existing) return existing;
  std::unique_ptr<TShockwaveFlash> control = TShockwaveFlash::Create(CLSID_ShockwaveFlash, form);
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
  control.PutInt(DISPID_FLASH_ALIGNMODE, 0);
  if (const std::optional<int32_t> mode = FlashScaleMode(SaverSetting.FlashSize)) {
    control.PutInt(DISPID_FLASH_SCALEMODE, *mode);
  }
}
