// Start-up reads of the settings file: LoadSettings plus the keys and flags of
// the five list sections, through our INI document and through the Windows
// profile functions, on files with every settings key and N entries per list.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_timer.h"
#include "settings/int_syntax.h"
#include "settings/saver_settings.h"
#include "settings/settings_ini.h"
#include "settings/settings_location.h"
#include "settings/settings_store.h"
#include "settings/settings_store_win.h"
#include "temp_folder.h"

namespace {

const char* const kListSections[] = {"Pictures", "Music", "Flash", "Video", "Web"};

struct SettingsFile {
  std::string text;
  std::vector<std::pair<std::string, std::string>> keys;  // section, key of the settings
};

// Every key the saver reads, then the five list sections.
SettingsFile MakeFile(int entries) {
  IniDocument document;
  TSaverSetting settings;
  settings.Back_Image_Path = "C:\\Builder\\background\\";
  WriteSettingsTo(settings, document);
  const char* const readOnly[] = {"useeffects", "resell", "Author", "Website", "ScrEmail",
                                  "Build_UseBanner", "Build_HideTitle", "Build_BannerTips",
                                  "Build_BannerURL", "Build_BannerImage", "Build_UseStaticPreview",
                                  "Build_StaticImage", "Build_ShowInstallLicense", "Build_LicenseText"};
  for (const char* key : readOnly) document.Write("Set", key, key == readOnly[0] ? kDefaultUseEffects : "0");

  SettingsFile file;
  for (const char* section : {"Set", "Caption"}) {
    for (const std::string& key : document.SectionKeys(section)) file.keys.emplace_back(section, key);
  }
  file.text = document.Serialize();
  for (const char* section : kListSections) {
    file.text += "\r\n[";
    file.text += section;
    file.text += "]\r\n";
    for (int i = 0; i < entries; ++i) {
      file.text += "C:\\Media\\";
      file.text += section;
      file.text += "\\item" + std::to_string(i) + ".swf=" + (i % 7 ? "1" : "0") + "\r\n";
    }
  }
  return file;
}

// What start-up reads, through our document: returns the enabled entries.
size_t OurReads(const std::string& path) {
  SettingsIni = TSettingsIni(path);
  LoadSettings();
  size_t enabled = 0;
  for (const char* section : kListSections) {
    for (const std::string& key : SettingsIni.Document().SectionKeys(section)) {
      if (SettingsIni.Document().ReadBool(section, key, true)) ++enabled;
    }
  }
  return enabled;
}

// The same reads, one profile-function call each.
size_t ProfileReads(const std::string& path, const SettingsFile& file) {
  std::string value(2048, '\0');
  for (const auto& [section, key] : file.keys) {
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", &value[0], 2048, path.c_str());
  }
  size_t enabled = 0;
  std::string names(file.text.size() + 2, '\0');
  for (const char* section : kListSections) {
    const DWORD length = GetPrivateProfileStringA(section, nullptr, "", &names[0],
                                                  static_cast<DWORD>(names.size()), path.c_str());
    for (size_t at = 0; at < length && names[at] != '\0';) {
      const char* key = &names[at];
      const DWORD got = GetPrivateProfileStringA(section, key, "", &value[0], 2048, path.c_str());
      if (ParseSettingsIntOr(value.substr(0, got), 1) != 0) ++enabled;
      at += std::char_traits<char>::length(key) + 1;
    }
  }
  return enabled;
}

}  // namespace

int main() {
  TempFolder dir;
  InstallFolder = "C:\\Builder\\";
  std::printf("settings: LoadSettings + keys and flags of the 5 list sections\n");
  std::printf("%9s %9s %10s %12s %13s %8s\n", "entries", "file KB", "ours ms", "ours ns/key",
              "profile ms", "ratio");
  const int sizes[] = {2500, 10000, 40000};
  for (int entries : sizes) {
    const SettingsFile file = MakeFile(entries);
    const std::string path = dir.Path() + "bench" + std::to_string(entries) + ".002";
    std::ofstream(path, std::ios::binary) << file.text;

    size_t ours = 0;
    const double oursMs = bench::MedianMs(5, [&] { ours = OurReads(path); });
    const double keys = 5.0 * entries + static_cast<double>(file.keys.size());
    std::printf("%9d %9zu %10.2f %12.1f", entries, file.text.size() / 1024, oursMs, oursMs * 1e6 / keys);
    // Each profile read searches its section from the top: quadratic in the
    // entries, minutes at the largest size, so that one is left out.
    if (entries > 10000) {
      std::printf(" %13s %8s\n", "-", "-");
      continue;
    }
    size_t theirs = 0;
    const double profileMs = bench::TimeMs([&] { theirs = ProfileReads(path, file); });
    std::printf(" %13.1f %7.0fx\n", profileMs, profileMs / oursMs);
    if (ours != theirs) {
      std::printf("MISMATCH: %zu enabled entries through our document, %zu through the profile functions\n",
                  ours, theirs);
      return 1;
    }
  }
  return 0;
}
