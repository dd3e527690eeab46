#include "settings/settings_location_win.h"

#include <windows.h>

#include "common/files_win.h"
#include "common/registry_win.h"
#include "settings/saver_settings.h"
#include "settings/settings_ini.h"

namespace {

class TWin32LocationSystem : public TLocationSystem {
 public:
  std::string ExePath() override { return ::ExePath(); }
  std::string ShellDisplayName(const std::string& path) override { return ::ShellDisplayName(path); }

  std::optional<std::string> UserKeyDefaultText(const std::string& subKey) override {
    win::RegistryKey key;
    if (key.Open(HKEY_CURRENT_USER, subKey.c_str()) != ERROR_SUCCESS) return std::nullopt;
    // Only text counts; a number or binary data where a folder belongs reads
    // as no folder at all.
    return key.ReadText(static_cast<const char*>(nullptr)).value_or(std::string());
  }

  bool FolderExists(const std::string& folder) override {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
};

}  // namespace

TLocationSystem& Win32LocationSystem() {
  static TWin32LocationSystem system;
  return system;
}

void LocateSettings() {
  for (TStringList* list : {&SaverSetting.PicturesList, &SaverSetting.MusicList, &SaverSetting.FlashList,
                            &SaverSetting.VideoList, &SaverSetting.WebList}) {
    list->clear();
  }
  const TSettingsLocation location = FindSettingsLocation(Win32LocationSystem());
  SaverName = location.SaverName;
  SaverFolder = location.SaverFolder;
  SettingsFileName = location.SettingsFileName;
  InstallFolder = location.InstallFolder;
  // Naming the file does not read it: LoadSettings does.
  SettingsIni = TSettingsIni(SettingsFileName);
}
