#pragma once

#include "settings/settings_location.h"

// Works out which saver this is and where its files are (SaverName,
// SaverFolder, SettingsFileName, InstallFolder), empties the five lists and
// names the settings file of SettingsIni.
void LocateSettings();
