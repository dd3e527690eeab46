// The location rules against the real registry and file system of the prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/files_win.h"
#include "settings/saver_settings.h"
#include "settings/settings_ini.h"
#include "settings/settings_location_win.h"
#include "temp_folder.h"

namespace {

// A key of its own below Software\Kestrune, removed at the end.
class TestKey {
 public:
  explicit TestKey(const std::string& name) : path_("Software\\Kestrune\\" + name) {
    RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
  }
  ~TestKey() {
    RegCloseKey(key_);
    RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
  }
  void SetDefault(DWORD type, const void* data, DWORD size) {
    RegSetValueExA(key_, nullptr, 0, type, static_cast<const BYTE*>(data), size);
  }
  void SetDefaultText(const std::string& text, DWORD type = REG_SZ) {
    SetDefault(type, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  HKEY key_ = nullptr;
};

std::string UniqueName(const char* stem) { return stem + std::to_string(GetCurrentProcessId()); }

TEST(SettingsLocationWin32, DefaultValueAsText) {
  TLocationSystem& system = Win32LocationSystem();
  const std::string name = UniqueName("fstest-key-");
  EXPECT_EQ(system.UserKeyDefaultText("Software\\Kestrune\\" + name), std::nullopt);

  TestKey key(name);
  EXPECT_EQ(system.UserKeyDefaultText(key.Path()), "");  // no default value
  key.SetDefaultText("D:\\Tools\\Builder");
  EXPECT_EQ(system.UserKeyDefaultText(key.Path()), "D:\\Tools\\Builder");
  key.SetDefaultText("%TEMP%\\b", REG_EXPAND_SZ);
  EXPECT_EQ(system.UserKeyDefaultText(key.Path()), "%TEMP%\\b");  // as stored, not expanded
  key.SetDefault(REG_SZ, "abc", 3);                                // stored without its NUL
  EXPECT_EQ(system.UserKeyDefaultText(key.Path()), "abc");
  const DWORD number = 42;
  key.SetDefault(REG_DWORD, &number, sizeof(number));
  EXPECT_EQ(system.UserKeyDefaultText(key.Path()), "");
  key.SetDefault(REG_BINARY, "\x01\x02", 2);
  EXPECT_EQ(system.UserKeyDefaultText(key.Path()), "");
  key.SetDefault(REG_MULTI_SZ, "a\0b\0", 5);
  EXPECT_EQ(system.UserKeyDefaultText(key.Path()), "");
}

TEST(SettingsLocationWin32, FolderExists) {
  TempFolder dir;
  const std::string file = dir.AddFile("f.txt");
  TLocationSystem& system = Win32LocationSystem();
  EXPECT_TRUE(system.FolderExists(dir.Path()));
  EXPECT_FALSE(system.FolderExists(file));
  EXPECT_FALSE(system.FolderExists(dir.Path() + "missing\\"));
}

// The real system, started from another path.
class StartedAs : public TLocationSystem {
 public:
  explicit StartedAs(std::string path) : path_(std::move(path)) {}
  std::string ExePath() override { return path_; }
  std::string ShellDisplayName(const std::string& path) override {
    return Win32LocationSystem().ShellDisplayName(path);
  }
  std::optional<std::string> UserKeyDefaultText(const std::string& subKey) override {
    return Win32LocationSystem().UserKeyDefaultText(subKey);
  }
  bool FolderExists(const std::string& folder) override { return Win32LocationSystem().FolderExists(folder); }

 private:
  std::string path_;
};

TEST(SettingsLocationWin32, ShortNameGivesTheLongSaverName) {
  TempFolder dir;
  const std::string name = UniqueName("Night Sky ");
  const std::string longPath = dir.AddFile(name + ".scr");
  char shortPath[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameA(longPath.c_str(), shortPath, MAX_PATH), 0u);
  ASSERT_NE(std::string(shortPath).find('~'), std::string::npos) << shortPath;

  StartedAs system(shortPath);
  const TSettingsLocation location = FindSettingsLocation(system);
  EXPECT_EQ(location.SaverName, name);
  EXPECT_EQ(location.SettingsFileName, location.SaverFolder + name + ".002");
}

TEST(SettingsLocationWin32, InstallFolderFromTheSaversKeyThenTheBuilders) {
  const std::string name = UniqueName("fstest-saver-");
  StartedAs system("C:\\Savers\\" + name + ".scr");
  {
    TestKey saver(name);
    saver.SetDefaultText("D:\\Tools\\Builder");
    EXPECT_EQ(FindSettingsLocation(system).InstallFolder, "D:\\Tools\\Builder\\");
    saver.SetDefaultText("");
    EXPECT_EQ(FindSettingsLocation(system).InstallFolder, "C:\\Program Files\\vantomi\\Screensaver\\");
  }
  // The builder's own key is shared by every saver: put back what was there.
  HKEY existing;
  const bool builderKeyExisted = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Kestrune\\ZentaPro", 0,
                                               KEY_READ, &existing) == ERROR_SUCCESS;
  if (builderKeyExisted) {
    RegCloseKey(existing);
    GTEST_SKIP() << "the prefix has a builder key";
  }
  TestKey builder("ZentaPro");
  builder.SetDefaultText("E:\\Builder");
  EXPECT_EQ(FindSettingsLocation(system).InstallFolder, "E:\\Builder\\");
}

TEST(SettingsLocationWin32, LocateSettingsNamesTheSettingsFile) {
  SaverSetting.FlashList = {"stale.swf"};
  LocateSettings();
  const std::string exe = ExePath();
  EXPECT_EQ(SaverFolder, ExeFolder());
  EXPECT_EQ(SaverName, "unit_win32");
  EXPECT_EQ(SettingsFileName, SaverFolder + "unit_win32.002");
  EXPECT_EQ(SettingsIni.FileName(), SettingsFileName);
  EXPECT_EQ(InstallFolder, FindSettingsLocation(Win32LocationSystem()).InstallFolder);
  EXPECT_TRUE(SaverSetting.FlashList.empty());
  SettingsIni = TSettingsIni();
}

}  // namespace
