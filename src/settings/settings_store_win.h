#pragma once

#include "settings/settings_ini.h"

// Reads the settings file into SaverSetting (all but the lists). A missing or
// unreadable file leaves every setting at its default.
void LoadSettings();

// Writes SaverSetting back into the settings file: every key or none. The
// result says whether it happened and, if not, why.
TSaveResult SaveSettings();
