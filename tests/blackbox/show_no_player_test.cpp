// The show on a machine without the Flash control: the failure message, and
// the show ends once it is answered. Wine is told to refuse the player's DLL
// to this one saver, so the control stays registered for every other test.
#include <gtest/gtest.h>

#include "harness.h"
#include "show_support.h"

namespace {

class PlayerRefusedFor {
 public:
  explicit PlayerRefusedFor(const std::string& program)
      : key_("Software\\Wine\\AppDefaults\\" + program) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
      RegSetValueExA(key, "swfplayer", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
      RegCloseKey(key);
    }
  }
  ~PlayerRefusedFor() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

 private:
  std::string key_;
};

std::string DialogText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? bb::WindowText(text) : std::string();
}

TEST(ShowNoPlayer, TellsTheUserAndEndsAfterTheAnswer) {
  bb::InstalledSaver saver("NoPlayer");
  PlayerRefusedFor refused("NoPlayer.scr");
  const std::string trace = saver.Folder() + "trace.txt";
  bb::EnvironmentValue traceName("FLASHSAVER_SWF_TRACE", trace);
  saver.WriteSettings(bb::ShowSettings({}, {saver.AddFile("m.swf", bb::MakeSwf(0xFF0000, 10, 10))}));
  bb::SaverProcess show(saver.ScrPath(), "/s", saver.Folder());
  HWND form = bb::StartShow(show);
  ASSERT_NE(form, nullptr);

  HWND box = show.WaitForWindow([](HWND w) { return bb::ClassName(w) == "#32770"; }, 10000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(bb::WindowText(box), "Error");
  EXPECT_EQ(DialogText(box), "Playing Flash failed, Please install Shockware Flash firstly.");
  EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
  EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
  EXPECT_EQ(GetDlgItem(box, IDOK), nullptr);
  bb::SaveScreenshot(bb::ScreenshotFolder() + "show_no_player.bmp");

  // The show waits for the answer.
  EXPECT_TRUE(bb::ShowStays(show, form, 500));
  EXPECT_TRUE(IsWindowVisible(box));
  PostMessageA(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
  EXPECT_TRUE(show.WaitForExit(8000));
  EXPECT_TRUE(bb::ReadLines(trace).empty()) << "no player was ever asked";
}

}  // namespace
