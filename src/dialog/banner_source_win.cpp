#include "dialog/banner_source_win.h"

#include "playlists/list_entry_win.h"
#include "settings/saver_settings.h"

bool ResolveBannerImage(std::string& fileName) {
  const bool usable = ResolveListEntry(SaverSetting.Build_BannerImage);
  fileName = SaverSetting.Build_BannerImage;
  return usable;
}
