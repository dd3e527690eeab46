#include "playlists/play_list_win.h"

#include <exception>

#include "playlists/file_probe_cache.h"
#include "playlists/list_entry_win.h"
#include "playlists/locale_collator_win.h"
#include "playlists/play_list.h"
#include "settings/saver_settings.h"
#include "settings/settings_ini.h"

struct SharedFolderListings::Listings {
  Win32FileSystem system;
  CachedFileProbe cache{system, system};
};

namespace {

SharedFolderListings::Listings* shared = nullptr;

PlayListKind KindOf(const std::vector<std::string>& list) {
  if (&list == &SaverSetting.PicturesList) return PlayListKind::Pictures;
  if (&list == &SaverSetting.FlashList) return PlayListKind::Flash;
  if (&list == &SaverSetting.VideoList) return PlayListKind::Video;
  if (&list == &SaverSetting.WebList) return PlayListKind::Web;
  return PlayListKind::Music;
}

}  // namespace

SharedFolderListings::SharedFolderListings() : listings_(std::make_unique<Listings>()) {
  if (!shared) shared = listings_.get();
}

SharedFolderListings::~SharedFolderListings() {
  if (shared == listings_.get()) shared = nullptr;
}

void BuildPlayList(const std::string& section, std::vector<std::string>& list) {
  SharedFolderListings::Listings own;
  CachedFileProbe& files = shared ? shared->cache : own.cache;
  IniSectionSource keys(SettingsIni.Document());
  LocaleCollator collator;
  PlayListSources sources{files, SaverListEntryFolders(), keys, collator};
  try {
    BuildPlayList(section, KindOf(list), list, sources);
  } catch (const std::exception&) {
    // Out of memory on an absurd section: the saver runs with what it has.
  }
}

void ApplyStartOrder() { ApplyStartOrder(SaverSetting); }
