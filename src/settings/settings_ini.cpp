#include "settings/settings_ini.h"

TSettingsIni SettingsIni;
