#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "common/files_win.h"
#include "common/sound_win.h"
#include "common/windows_win.h"
#include "temp_folder.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ListFolderFiles, FilesOnlyHiddenAndSystemIncluded) {
  TempFolder dir;
  dir.AddFile("b.jpg");
  dir.AddFile("hidden.jpg", "x", FILE_ATTRIBUTE_HIDDEN);
  dir.AddFile("system.jpg", "x", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
  dir.AddFile("readonly.jpg", "x", FILE_ATTRIBUTE_READONLY);
  dir.AddFile("other.gif");
  dir.AddFolder("x.jpg");

  std::vector<std::string> names = {"left over"};
  ListFolderFiles(dir.Path(), "*.jpg", names, true);
  EXPECT_EQ(Sorted(names),
            (std::vector<std::string>{"b.jpg", "hidden.jpg", "readonly.jpg", "system.jpg"}));
}

TEST(ListFolderFiles, TrailingBackslashIsOptional) {
  TempFolder dir;
  dir.AddFile("a.url");
  std::string withoutSlash = dir.Path();
  withoutSlash.pop_back();
  std::vector<std::string> a, b;
  ListFolderFiles(withoutSlash, "*.url", a, true);
  ListFolderFiles(dir.Path(), "*.url", b, true);
  EXPECT_EQ(a, std::vector<std::string>{"a.url"});
  EXPECT_EQ(a, b);
}

TEST(ListFolderFiles, WithoutExtensionsCutsAtTheLastDot) {
  TempFolder dir;
  dir.AddFile("a.b.swf");
  dir.AddFile("plain");
  std::vector<std::string> names;
  ListFolderFiles(dir.Path(), "*", names, false);
  EXPECT_EQ(Sorted(names), (std::vector<std::string>{"a.b", "plain"}));
}

TEST(ListFolderFiles, MissingFolderGivesNothing) {
  TempFolder dir;
  std::vector<std::string> names = {"stale"};
  ListFolderFiles(dir.Path() + "missing", "*.jpg", names, true);
  EXPECT_TRUE(names.empty());
}

TEST(ShellDisplayName, MissingPathComesBackUnchanged) {
  TempFolder dir;
  const std::string missing = dir.Path() + "NIGHTS~9.SCR";
  EXPECT_EQ(ShellDisplayName(missing), missing);
}

TEST(ShellDisplayName, ExistingFileGivesItsNameWithoutFolder) {
  TempFolder dir;
  const std::string path = dir.AddFile("Night Sky.scr");
  const std::string shown = ShellDisplayName(path);
  EXPECT_TRUE(shown == "Night Sky.scr" || shown == "Night Sky") << shown;
}

TEST(ExeFolder, EndsInBackslashAndHoldsTheExecutable) {
  const std::string folder = ExeFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(ExePath().substr(0, folder.size()), folder);
}

TEST(SystemFolder, EndsInOneBackslash) {
  const std::string folder = SystemFolder();
  ASSERT_GE(folder.size(), 2u);
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_NE(folder[folder.size() - 2], '\\');
}

TEST(MuteWaveOut, RestoresTheVolumeOfBothChannels) {
  if (waveOutGetNumDevs() == 0) GTEST_SKIP() << "no wave-out device";
  HWAVEOUT device = reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(0));
  DWORD original = 0;
  if (waveOutGetVolume(device, &original) != MMSYSERR_NOERROR) GTEST_SKIP() << "no volume";
  const DWORD distinct = 0x8000C000;  // right and left differ, so a swap shows
  ASSERT_EQ(waveOutSetVolume(device, distinct), MMSYSERR_NOERROR);
  DWORD before = 0;
  waveOutGetVolume(device, &before);

  MuteWaveOut(true);
  DWORD muted = 1;
  waveOutGetVolume(device, &muted);
  EXPECT_EQ(muted, 0u);
  MuteWaveOut(false);
  DWORD after = 0;
  waveOutGetVolume(device, &after);
  EXPECT_EQ(after, before);
  waveOutSetVolume(device, original);
}

TEST(SetWindowTopmost, SetsAndClearsTheTopmostStyle) {
  HWND window = CreateWindowExA(0, "STATIC", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(SetWindowTopmost(window, true));
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(SetWindowTopmost(window, false));
  EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  DestroyWindow(window);
}

}  // namespace
