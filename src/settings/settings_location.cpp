#include "settings/settings_location.h"

std::string SaverName;
std::string SaverFolder;
std::string SettingsFileName;
std::string InstallFolder;

TSettingsLocation FindSettingsLocation(TLocationSystem&) { return {}; }
