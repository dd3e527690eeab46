#include "settings/settings_location_win.h"

void LocateSettings() {}
