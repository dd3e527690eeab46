#include "settings/settings_store_win.h"

#include "settings/saver_settings.h"
#include "settings/settings_location.h"
#include "settings/settings_store.h"

void LoadSettings() {
  SettingsIni.Load();
  LoadSettingsFrom(SettingsIni.Document(), InstallFolder, SaverSetting);
}

TSaveResult SaveSettings() {
  return SettingsIni.Save([](IniDocument& document) { WriteSettingsTo(SaverSetting, document); });
}
