#include "settings/settings_store_win.h"

void LoadSettings() {}
