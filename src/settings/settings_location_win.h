#pragma once

#include "settings/settings_location.h"

// Works out which saver this is and where its files are (SaverName,
// SaverFolder, SettingsFileName, InstallFolder), empties the five lists and
// names the settings file of SettingsIni.
void LocateSettings();

// The registry, the file system and the shell as the location rules see them.
TLocationSystem& Win32LocationSystem();
