#include "startup/prepare_saver_win.h"

#include <string>
#include <vector>

#include "common/random.h"
#include "playlists/play_list_win.h"
#include "settings/saver_settings.h"
#include "settings/settings_ini.h"
#include "settings/settings_location.h"
#include "settings/settings_location_win.h"
#include "settings/settings_store.h"
#include "settings/settings_store_win.h"

namespace {

// A step that cannot finish (memory running out on a damaged file, for one)
// leaves its part as if the file had nothing for it: the saver still opens
// in its mode, with defaults where the settings could not be read.
template <typename Step>
bool Guarded(const Step& step) {
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

void LoadDefaults() {
  Guarded([] {
    SettingsIni.SetDocument(IniDocument());
    SaverSetting = TSaverSetting();
    LoadSettingsFrom(SettingsIni.Document(), InstallFolder, SaverSetting);
  });
}

void BuildList(const char* section, PlayListKind kind, SharedFolderListings& listings,
               std::vector<std::string>& list) {
  if (!Guarded([&] { BuildPlayList(section, kind, listings, list); })) {
    list.clear();
    list.shrink_to_fit();
  }
}

void BuildLists() {
  SharedFolderListings listings;
  BuildList("Pictures", PlayListKind::Pictures, listings, SaverSetting.PicturesList);
  BuildList("Music", PlayListKind::Music, listings, SaverSetting.MusicList);
  BuildList("Flash", PlayListKind::Flash, listings, SaverSetting.FlashList);
  BuildList("Video", PlayListKind::Video, listings, SaverSetting.VideoList);
  BuildList("Web", PlayListKind::Web, listings, SaverSetting.WebList);
}

}  // namespace

void PrepareSaver() {
  Guarded(SeedSaverRandom);
  Guarded(LocateSettings);
  if (!Guarded(LoadSettings)) LoadDefaults();
  BuildLists();
  Guarded([] { ApplyStartOrder(SaverSetting); });
}
