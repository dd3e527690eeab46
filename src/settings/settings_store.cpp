#include "settings/settings_store.h"

void LoadSettingsFrom(const IniDocument&, const std::string&, TSaverSetting&) {}
void WriteSettingsTo(const TSaverSetting&, IniDocument&) {}
