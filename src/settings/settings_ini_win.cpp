#include "settings/settings_ini.h"

bool TSettingsIni::Load() { return false; }

TSaveResult TSettingsIni::Save(const std::function<void(IniDocument&)>&) {
  return {false, "not yet"};
}
