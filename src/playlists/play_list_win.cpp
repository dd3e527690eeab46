#include "playlists/play_list_win.h"

#include <exception>

#include "playlists/locale_collator_win.h"
#include "settings/settings_ini.h"

void BuildPlayList(const std::string& section, PlayListKind kind, SharedFolderListings& listings,
                   std::vector<std::string>& list) {
  IniSectionSource keys(SettingsIni.Document());
  LocaleCollator collator;
  PlayListSources sources{listings.Files(), SaverListEntryFolders(), keys, collator};
  try {
    BuildPlayList(section, kind, list, sources);
  } catch (const std::exception&) {
    // Out of memory on an absurd section: the saver runs with what it has.
  }
}
