// The process-wide state of the saver, all in one place. The start sequence
// (PrepareSaver) fills it once, before any form exists, from the executable's
// name, the registry and the settings file; the forms read it, and only the
// settings dialog writes the record and the file back. One thread, one run
// per process: passing these to every form and helper would thread the same
// few values through every layer without making any of them safer.
#include "settings/saver_settings.h"
#include "settings/settings_ini.h"
#include "settings/settings_location.h"

std::string SaverName;
std::string SaverFolder;
std::string SettingsFileName;
std::string InstallFolder;

TSettingsIni SettingsIni;
TSaverSetting SaverSetting;
