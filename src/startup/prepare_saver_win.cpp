#include "startup/prepare_saver_win.h"

#include "common/random.h"
#include "playlists/play_list_win.h"
#include "settings/saver_settings.h"
#include "settings/settings_location_win.h"
#include "settings/settings_store_win.h"

void PrepareSaver() {
  SeedSaverRandom();
  LocateSettings();
  LoadSettings();
  {
    SharedFolderListings listings;
    BuildPlayList("Pictures", SaverSetting.PicturesList);
    BuildPlayList("Music", SaverSetting.MusicList);
    BuildPlayList("Flash", SaverSetting.FlashList);
    BuildPlayList("Video", SaverSetting.VideoList);
    BuildPlayList("Web", SaverSetting.WebList);
  }
  ApplyStartOrder();
}
