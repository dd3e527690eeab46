#include "settings/settings_store_win.h"

void LoadSettings() {}
TSaveResult SaveSettings() { return {false, "not yet"}; }
