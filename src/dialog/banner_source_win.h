// Where the dialog's banner picture comes from.
#pragma once

#include <string>

// Resolves Build_BannerImage of SaverSetting in place, as every list entry is
// resolved, and gives the file to load; false when it names nothing usable.
bool ResolveBannerImage(std::string& fileName);
