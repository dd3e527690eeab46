#include "settings/saver_settings.h"

TSaverSetting SaverSetting;
