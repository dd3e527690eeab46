#include "settings/settings_location.h"

#include "common/text.h"

namespace {

const char kSaverKeyPrefix[] = "Software\\Kestrune\\";
const char kBuilderKey[] = "Software\\Kestrune\\ZentaPro";
const char kProFolder[] = "C:\\Program Files\\vantomi\\Screensaver Pro\\";
const char kPlainFolder[] = "C:\\Program Files\\vantomi\\Screensaver\\";

// The extension of a file name, from its last "." on ("" without one).
std::string_view Extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace

// The shell hides known extensions unless told otherwise: a shown name
// without the executable's extension is taken whole, or "Mr. Smith" would
// lose everything from its first dot.
std::string SaverNameFor(const std::string& exePath,
                         const std::function<std::string(const std::string&)>& shellDisplayName) {
  const std::string_view fileName = FileNamePart(exePath);
  if (fileName.find('~') == std::string_view::npos) return FileNameNoExt(exePath);
  const std::string shown = shellDisplayName(exePath);
  const std::string_view extension = Extension(fileName);
  const std::string_view shownName = FileNamePart(shown);
  if (!extension.empty() && shownName.size() >= extension.size() &&
      !EqualsNoCase(shownName.substr(shownName.size() - extension.size()), extension)) {
    return std::string(shownName);
  }
  return FileNameNoExt(shown);
}

TSettingsLocation FindSettingsLocation(TLocationSystem& system) {
  TSettingsLocation location;
  const std::string exePath = system.ExePath();
  location.SaverFolder = std::string(FolderPart(exePath));
  location.SaverName =
      SaverNameFor(exePath, [&system](const std::string& path) { return system.ShellDisplayName(path); });
  location.SettingsFileName = location.SaverFolder + location.SaverName + ".002";

  // The saver's own key wins even when its value is empty: the builder's key
  // is asked only when the saver has none.
  std::optional<std::string> folder = system.UserKeyDefaultText(kSaverKeyPrefix + location.SaverName);
  if (!folder) folder = system.UserKeyDefaultText(kBuilderKey);
  if (folder) location.InstallFolder = *folder + "\\";
  if (location.InstallFolder.size() < 3) {
    location.InstallFolder = system.FolderExists(kProFolder) ? kProFolder : kPlainFolder;
  }
  return location;
}
