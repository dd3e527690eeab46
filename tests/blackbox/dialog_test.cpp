// The settings dialog from outside: what it shows for a settings file, what a
// user's changes and OK leave in the file, and that Cancel, the close box and
// a failed save leave the file as it was.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/builder_site.h"
#include "dialog/config_ids.h"
#include "harness.h"
#include "show_support.h"

namespace {

namespace ids = config_ids;

constexpr DWORD kWindowWait = 20000;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The settings file as the profile functions see it: names in any case, the
// first of two equal keys wins.
class IniView {
 public:
  explicit IniView(const std::string& bytes) {
    std::string section;
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() >= 2 && line.front() == '[') {
        section = Lower(line.substr(1, line.find(']') - 1));
        continue;
      }
      const size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      auto& keys = sections_[section];
      const std::string key = Lower(line.substr(0, equals));
      if (!keys.count(key)) keys[key] = line.substr(equals + 1);
    }
  }
  bool Has(const std::string& section, const std::string& key) const {
    auto s = sections_.find(Lower(section));
    return s != sections_.end() && s->second.count(Lower(key));
  }
  std::string Get(const std::string& section, const std::string& key) const {
    auto s = sections_.find(Lower(section));
    if (s == sections_.end()) return "<none>";
    auto k = s->second.find(Lower(key));
    return k == s->second.end() ? "<none>" : k->second;
  }

 private:
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

// What a confirmed dialog writes, section by section, in its order.
const char* const kSetKeys[] = {
    "ImageSize", "ImageSequence", "FlashSequence", "VideoSequence", "WebSequence",
    "AllowReverseTransition", "ClearOldImage", "PlayMusic", "RandomMusic", "LoopMusic",
    "ImageInterval", "BackgroundColor", "EffectSpeed2", "PicturePath", "MusicPath", "MouseMove",
    "MousePress", "KeyboardPress", "ShowCursor", "OnlyEscKeyExit", "FlashMute", "FlashSize",
    "FlashQuality", "FlashColor", "FlashStopTime", "FlashDownloadTime", "VideoMute", "VideoSize",
    "VideoDownloadTime", "VideoShowStatus", "VideoPreview", "FlashPreview", "WebImage", "WebSound",
    "WebVideo", "WebScript", "WebActiveX", "WebOffline", "WebHideScrollBar", "WebFlatBorder",
    "WebStopPopup", "WebInterval", "WebMaxInterval", "WebShowStatus", "WebLastPage",
    "RandomPosition", "ScrName", "BuildName", "BuildAuthor", "BuildWebsite", "BuildEmail",
    "IconFile", "ImageEncrypt", "HideVantomiText", "Build_NotCreateIcons",
    "Build_DisableSetupPrompt", "Build_AddPassword", "NoUserSetting", "InstallPassword",
    "Build_ReadmeText", "Back_Mode_UseColor", "Back_Image_UseTiled", "Back_Image_Filename",
    "Back_Image_Path", "MediaPlayerMp3", "TransparentMode", "TransparentModeColor", "ShowSplash",
    "SplashImage", "ImageSameMonitor", "FlashSameMonitor", "VideoSameMonitor", "WebSameMonitor"};
const char* const kCaptionKeys[] = {"ForceHide", "Position", "X", "Y", "FontName", "FontSize",
                                    "FontColor", "FontBold", "FontItalic", "FontUnderline",
                                    "FontStrikeout"};

struct Place {
  int x, y, w, h;
};

// The builder's install folder for one saver name, through the registry key
// the saver reads; removed at the end.
class InstallFolderKey {
 public:
  InstallFolderKey(const std::string& saverName, const std::string& folder)
      : subKey_("Software\\Kestrune\\" + saverName) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, subKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
      std::string value = folder;
      if (!value.empty() && value.back() == '\\') value.pop_back();
      RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
      RegCloseKey(key);
    }
  }
  ~InstallFolderKey() { RegDeleteKeyA(HKEY_CURRENT_USER, subKey_.c_str()); }

 private:
  std::string subKey_;
};

// A running dialog and its controls, found by their fixed identifiers.
class Dialog {
 public:
  Dialog(const bb::InstalledSaver& saver)
      : process_(saver.ScrPath(), "/c", saver.Folder()) {
    form_ = process_.WaitForWindowOfClass(ids::kFormClass, kWindowWait);
    if (form_) Settle();
  }
  HWND Form() const { return form_; }
  bb::SaverProcess& Process() { return process_; }

  HWND Control(int id) const { return bb::ControlById(form_, id); }
  std::string Text(int id) const { return bb::WindowText(Control(id)); }
  bool Checked(int id) const { return Send(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  bool Visible(int id) const { return IsWindowVisible(Control(id)) != FALSE; }
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
  int Selection(int id) const { return static_cast<int>(Send(Control(id), CB_GETCURSEL, 0, 0)); }
  int TabCount() const { return static_cast<int>(Send(Control(ids::kPageControl), TCM_GETITEMCOUNT, 0, 0)); }

  // Left, top, width and height in the client area of the control's parent.
  Place PlaceOf(int id) const {
    HWND control = Control(id);
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }

  // As a user: a click, a choice in a list, typing into the number box.
  // Sent, not posted: sent messages are handled in the order they were sent
  // and before anything posted, so the Settle that follows sees the click done
  // (or its modal box open), yet the driver never blocks on a modal box.
  void Click(int id) {
    bb::Click(Control(id));
    Settle();
  }
  void Choose(int id, int index) {
    HWND combo = Control(id);
    Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Send(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    Settle();
  }
  void Type(int id, const std::string& text) {
    SendMessageTimeoutA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
  }
  void ClickLabel(int id) {
    HWND label = Control(id);
    SendNotifyMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendNotifyMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    Settle();
  }
  void PressOk() { Click(ids::kOkButton); }
  void PressCancel() { Click(ids::kCancelButton); }
  void PressCloseBox() { Post(form_, WM_SYSCOMMAND, SC_CLOSE, 0); }
  bool Closes() { return process_.WaitForExit(kWindowWait); }

  // Lets the dialog handle what was sent and paint.
  void Settle() const { bb::Settle(form_); }
  void Screenshot(const std::string& name) const {
    Settle();
    Sleep(300);  // the last paint of child windows after the form answered
    Settle();
    bb::SaveScreenshot(bb::ScreenshotFolder() + name + ".bmp");
  }

 private:
  static LRESULT Send(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(hwnd, msg, w, l, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
  }
  static void Post(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { PostMessageA(hwnd, msg, w, l); }

  bb::SaverProcess process_;
  HWND form_ = nullptr;
};

// ---------------------------------------------------------------------------
// What the dialog shows for a settings file, and what OK without a change
// then leaves in it.

struct ShowCase {
  const char* name;
  const char* settings;  // nullptr: no settings file
  const char* title;     // the saver's title in the title bar and header
  int radio;             // checked radio: 0, 1, 2, or -1 for none
  int size, quality, color;
  const char* wait;
  bool waitVisible;
  bool mouseMove, mousePress, keyboard, showCursor, escOnly, mute;
  std::vector<std::pair<const char*, const char*>> storedByOk;  // section "Set"
};

class DialogShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(DialogShows, AndOkStoresWhatItShowed) {
  const ShowCase& c = GetParam();
  bb::InstalledSaver saver("Dialog Case");
  if (c.settings) saver.WriteSettings(c.settings);
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);

  EXPECT_EQ(bb::WindowText(dialog.Form()), std::string("Flash Saver Setting - ") + c.title);
  EXPECT_EQ(dialog.Text(ids::kTitleLabel), c.title);
  const int radios[] = {ids::kInOrderRadio, ids::kShuffleRadio, ids::kIntelliRadio};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.Checked(radios[i]), i == c.radio) << "radio " << i;
  EXPECT_EQ(dialog.Selection(ids::kSizeCombo), c.size);
  EXPECT_EQ(dialog.Selection(ids::kQualityCombo), c.quality);
  EXPECT_EQ(dialog.Selection(ids::kColorCombo), c.color);
  EXPECT_EQ(dialog.Text(ids::kDownloadEdit), c.wait);
  EXPECT_EQ(dialog.Visible(ids::kDownloadEdit), c.waitVisible);
  EXPECT_EQ(dialog.Visible(ids::kDownloadLabel), c.waitVisible);
  EXPECT_EQ(dialog.Checked(ids::kMouseMoveCheck), c.mouseMove);
  EXPECT_EQ(dialog.Checked(ids::kMousePressCheck), c.mousePress);
  EXPECT_EQ(dialog.Checked(ids::kKeyboardCheck), c.keyboard);
  EXPECT_EQ(dialog.Checked(ids::kShowCursorCheck), c.showCursor);
  EXPECT_EQ(dialog.Checked(ids::kEscKeyCheck), c.escOnly);
  EXPECT_EQ(dialog.Checked(ids::kMuteCheck), c.mute);
  const bool eventsEnabled = !c.showCursor && !c.escOnly;
  EXPECT_EQ(dialog.Enabled(ids::kMouseMoveCheck), eventsEnabled);
  EXPECT_EQ(dialog.Enabled(ids::kMousePressCheck), eventsEnabled);
  EXPECT_EQ(dialog.Enabled(ids::kKeyboardCheck), eventsEnabled);

  dialog.PressOk();
  ASSERT_TRUE(dialog.Closes());
  const IniView file(saver.ReadSettings());
  for (const char* key : kSetKeys) EXPECT_TRUE(file.Has("Set", key)) << key;
  for (const char* key : kCaptionKeys) EXPECT_TRUE(file.Has("Caption", key)) << key;
  for (const auto& [key, value] : c.storedByOk) EXPECT_EQ(file.Get("Set", key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DialogShows,
    ::testing::Values(
        ShowCase{"NoFile", nullptr, "Screensaver Setting", 0, 0, 1, 0, "20", false,
                 false, true, true, false, false, false,
                 {{"FlashSequence", "0"}, {"FlashSize", "0"}, {"FlashQuality", "1"}, {"FlashColor", "0"},
                  {"FlashDownloadTime", "20"}, {"FlashMute", "0"}, {"MouseMove", "0"},
                  {"MousePress", "1"}, {"KeyboardPress", "1"}, {"ShowCursor", "0"},
                  {"OnlyEscKeyExit", "0"}, {"ScrName", "Screensaver Setting"}}},
        ShowCase{"OutsideTheControls",
                 "[Set]\r\nScrName=Night Sky\r\nFlashSequence=3\r\nFlashSize=5\r\nFlashQuality=4\r\n"
                 "FlashColor=1193046\r\nFlashDownloadTime=0\r\n",
                 "Night Sky", -1, -1, -1, 16, "1", false, false, true, true, false, false, false,
                 {{"FlashSequence", "2"}, {"FlashSize", "-1"}, {"FlashQuality", "-1"},
                  {"FlashColor", "1193046"}, {"FlashDownloadTime", "1"}, {"ScrName", "Night Sky"}}},
        ShowCase{"KeysInOtherCase",
                 "[set]\r\nscrname=Lower\r\nflashsequence=1\r\nFLASHSIZE=2\r\nflashquality=3\r\n"
                 "FlashColor=32768\r\nflashdownloadtime=20000\r\nmousemove=1\r\nMOUSEPRESS=0\r\n"
                 "showcursor=1\r\nflashmute=1\r\n[flash]\r\nHTTP://EXAMPLE.COM/A.SWF=1\r\n",
                 "Lower", 1, 2, 3, 2, "10000", true, true, false, true, true, false, true,
                 {{"FlashSequence", "1"}, {"FlashSize", "2"}, {"FlashQuality", "3"},
                  {"FlashColor", "32768"}, {"FlashDownloadTime", "10000"}, {"MouseMove", "1"},
                  {"MousePress", "0"}, {"ShowCursor", "1"}, {"FlashMute", "1"}}},
        ShowCase{"SecureAddressesOnly",
                 "[Set]\r\nFlashSequence=2\r\nFlashColor=16777215\r\nOnlyEscKeyExit=1\r\n"
                 "FlashDownloadTime=45\r\n[Flash]\r\nhttps://example.com/a.swf=1\r\n",
                 "Screensaver Setting", 2, 0, 1, 15, "45", false, false, true, true, false, true, false,
                 {{"FlashSequence", "2"}, {"FlashColor", "16777215"}, {"OnlyEscKeyExit", "1"},
                  {"FlashDownloadTime", "45"}}}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

TEST(Dialog, ControlsCaptionsAndPlaces) {
  bb::InstalledSaver saver("Dialog Layout");
  saver.WriteSettings("[Set]\r\nAuthor=Ann Author\r\nWebsite=http://example.com/\r\n");
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  dialog.Screenshot("dialog_default");

  RECT client = {};
  GetClientRect(dialog.Form(), &client);
  EXPECT_EQ(client.right, 503);
  EXPECT_EQ(client.bottom, 350);
  const LONG style = GetWindowLongA(dialog.Form(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  // Centred on the screen.
  RECT frame = bb::WindowRectOf(dialog.Form());
  EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 2);

  struct Expected {
    int id;
    const char* text;
    int x, y, w, h;  // w or h 0: sized by its text
  } controls[] = {
      {ids::kBannerImage, nullptr, 18, 14, 468, 60},
      {ids::kTitleLabel, "Screensaver Setting", 28, 24, 0, 0},
      {ids::kPageControl, nullptr, 17, 85, 468, 220},
      {ids::kPoweredByLabel, "- Powered by", 30, 322, 0, 0},
      {ids::kBuilderSiteLabel, "www.vantomi.com", 95, 322, 0, 0},
      {ids::kOkButton, "&OK", 319, 315, 73, 25},
      {ids::kCancelButton, "&Cancel", 401, 315, 73, 25},
      {ids::kSequenceGroup, "Play Sequence", 16, 15, 161, 110},
      {ids::kInOrderRadio, "In Order", 31, 40, 0, 0},
      {ids::kShuffleRadio, "Shuffle", 31, 65, 0, 0},
      {ids::kIntelliRadio, "Intelligent Random", 31, 90, 0, 0},
      {ids::kFlashGroup, "Flash Options", 192, 15, 249, 110},
      {ids::kSizeLabel, "Flash Size:", 218, 39, 0, 0},
      {ids::kQualityLabel, "Flash Quality:", 218, 66, 0, 0},
      {ids::kColorLabel, "Background Color:", 218, 93, 0, 0},
      {ids::kSizeCombo, "Fullscreen", 318, 35, 95, 0},
      {ids::kQualityCombo, "High", 318, 62, 95, 0},
      {ids::kColorCombo, "Black", 318, 89, 95, 0},
      {ids::kDownloadLabel, "Max download waiting time (for web flash):", 72, 144, 0, 0},
      {ids::kDownloadEdit, "20", 280, 141, 0, 20},
      {ids::kMuteCheck, "Mute Sound", 354, 143, 0, 0},
      {ids::kExitGroup, "Saver Exit Conditions", 18, 11, 255, 96},
      {ids::kMouseMoveCheck, "Mouse Move Event", 38, 32, 0, 0},
      {ids::kMousePressCheck, "Mouse Button Press", 38, 56, 0, 0},
      {ids::kKeyboardCheck, "Keyboard Button Press", 38, 80, 0, 0},
      {ids::kShowCursorCheck, "Show mouse cursor && Ignore mouse events", 30, 119, 0, 0},
      {ids::kEscKeyCheck, "Exit only when press ESC key ", 30, 144, 0, 0},
  };
  for (const Expected& e : controls) {
    ASSERT_NE(dialog.Control(e.id), nullptr) << e.id;
    if (e.text) {
      EXPECT_EQ(dialog.Text(e.id), e.text) << e.id;
    }
    const Place p = dialog.PlaceOf(e.id);
    EXPECT_EQ(p.x, e.x) << e.id;
    EXPECT_EQ(p.y, e.y) << e.id;
    if (e.w) {
      EXPECT_EQ(p.w, e.w) << e.id;
    }
    if (e.h) {
      EXPECT_EQ(p.h, e.h) << e.id;
    }
  }
  // The number box and its arrows together fill 49 x 20.
  const Place edit = dialog.PlaceOf(ids::kDownloadEdit);
  const Place arrows = dialog.PlaceOf(ids::kDownloadUpDown);
  EXPECT_EQ(arrows.x + arrows.w - edit.x, 49);

  // The header lines end at 476; the web site is shown without its scheme.
  EXPECT_EQ(dialog.Text(ids::kAuthorLabel), "Ann Author");
  EXPECT_EQ(dialog.Text(ids::kWebsiteLabel), "example.com/");
  const Place author = dialog.PlaceOf(ids::kAuthorLabel);
  const Place website = dialog.PlaceOf(ids::kWebsiteLabel);
  EXPECT_EQ(author.x + author.w, 476);
  EXPECT_EQ(website.x + website.w, 476);
  EXPECT_EQ(author.y, 36);
  EXPECT_EQ(website.y, 51);
  EXPECT_GT(author.w, 0);

  // Pages in order; "Options" opens; the read-me is empty without a file.
  EXPECT_EQ(dialog.TabCount(), 3);
  EXPECT_TRUE(dialog.Visible(ids::kOptionsPage));
  EXPECT_FALSE(dialog.Visible(ids::kExitPage));
  EXPECT_FALSE(dialog.Visible(ids::kReadmePage));
  EXPECT_EQ(dialog.Text(ids::kReadmeMemo), "");
  EXPECT_TRUE(dialog.Visible(ids::kBannerImage));
  EXPECT_TRUE(dialog.Visible(ids::kPoweredByLabel));
  EXPECT_TRUE(dialog.Visible(ids::kBuilderSiteLabel));

  // Cancel has the focus; OK is the default button.
  GUITHREADINFO gui = {sizeof(gui)};
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(dialog.Form(), nullptr), &gui));
  EXPECT_EQ(gui.hwndFocus, dialog.Control(ids::kCancelButton));
  EXPECT_TRUE(GetWindowLongA(dialog.Control(ids::kOkButton), GWL_STYLE) & BS_DEFPUSHBUTTON);

  // Ctrl+Tab turns to the next page, as a user would.
  SetForegroundWindow(dialog.Form());
  bb::WaitUntil([&] { return GetForegroundWindow() == dialog.Form(); }, 3000);
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_CONTROL, VK_TAB, VK_TAB, VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
  EXPECT_TRUE(bb::WaitUntil([&] { return dialog.Visible(ids::kExitPage); }, 3000));
  EXPECT_FALSE(dialog.Visible(ids::kOptionsPage));
  dialog.Screenshot("dialog_exit_page");
  dialog.PressCancel();
  EXPECT_TRUE(dialog.Closes());
}

// Whatever font stands in for the designed one, each caption at a fixed
// place ends before the control beside it, and the colour list has room for
// its 12-pixel swatch and a pixel above and below.
TEST(Dialog, CaptionsEndBeforeTheControlsBesideThem) {
  bb::InstalledSaver saver("Dialog Fit");
  saver.WriteSettings("[Flash]\r\nhttp://example.com/a.swf=1\r\n");
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  ASSERT_TRUE(dialog.Visible(ids::kDownloadLabel));
  dialog.Screenshot("dialog_web_wait");
  const struct {
    int caption, beside;
  } pairs[] = {
      {ids::kSizeLabel, ids::kSizeCombo},
      {ids::kQualityLabel, ids::kQualityCombo},
      {ids::kColorLabel, ids::kColorCombo},
      {ids::kDownloadLabel, ids::kDownloadEdit},
      {ids::kPoweredByLabel, ids::kBuilderSiteLabel},
  };
  for (const auto& p : pairs) {
    const Place caption = dialog.PlaceOf(p.caption);
    const Place beside = dialog.PlaceOf(p.beside);
    EXPECT_LE(caption.x + caption.w, beside.x) << dialog.Text(p.caption);
  }
  HWND color = dialog.Control(ids::kColorCombo);
  DWORD_PTR item = 0;
  SendMessageTimeoutA(color, CB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 5000, &item);
  EXPECT_GE(static_cast<int>(item), 14) << "list entries";
  SendMessageTimeoutA(color, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0, SMTO_ABORTIFHUNG, 5000, &item);
  EXPECT_GE(static_cast<int>(item), 14) << "the closed box";
}

// A colour picked once through "Custom" shows there with its swatch and
// survives an OK that changed something else; picking Black stores 0.
TEST(Dialog, CustomColourIsKeptUntilAnotherIsPicked) {
  bb::InstalledSaver saver("Dialog Custom");
  saver.WriteSettings("[Set]\r\nFlashColor=1193046\r\n");  // red 0x56, green 0x34, blue 0x12
  {
    Dialog dialog(saver);
    ASSERT_NE(dialog.Form(), nullptr);
    EXPECT_EQ(dialog.Selection(ids::kColorCombo), 16);
    RECT box = {};
    GetWindowRect(dialog.Control(ids::kColorCombo), &box);
    // The swatch of the closed box: a few pixels in from its left edge.
    const int y = (box.top + box.bottom) / 2;
    EXPECT_TRUE(bb::WaitUntil(
        [&] {
          for (int x = box.left + 4; x < box.left + 16; ++x) {
            if (bb::ScreenPixel(x, y) == RGB(0x56, 0x34, 0x12)) return true;
          }
          return false;
        },
        3000))
        << "no swatch of the custom colour";
    dialog.Screenshot("dialog_custom_colour");
    dialog.Click(ids::kMuteCheck);
    dialog.PressOk();
    ASSERT_TRUE(dialog.Closes());
    const IniView file(saver.ReadSettings());
    EXPECT_EQ(file.Get("Set", "FlashColor"), "1193046");
    EXPECT_EQ(file.Get("Set", "FlashMute"), "1");
  }
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  dialog.Choose(ids::kColorCombo, 0);  // Black
  dialog.PressOk();
  ASSERT_TRUE(dialog.Closes());
  EXPECT_EQ(IniView(saver.ReadSettings()).Get("Set", "FlashColor"), "0");
}

TEST(Dialog, UserChangesAreStoredByOk) {
  bb::InstalledSaver saver("Dialog Changes");
  const std::string original =
      "; kept\r\n[Set]\r\nAuthor=Keep Me\r\nFlashSize=0\r\n[Flash]\r\nhttp://example.com/a.swf=1\r\n";
  saver.WriteSettings(original);
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  dialog.Click(ids::kShuffleRadio);
  dialog.Choose(ids::kSizeCombo, 2);
  dialog.Choose(ids::kQualityCombo, 0);
  dialog.Choose(ids::kColorCombo, 9);  // Red
  dialog.Type(ids::kDownloadEdit, "45");
  dialog.Click(ids::kMuteCheck);
  dialog.Click(ids::kMouseMoveCheck);
  dialog.Click(ids::kKeyboardCheck);
  EXPECT_TRUE(dialog.Checked(ids::kShuffleRadio));
  EXPECT_FALSE(dialog.Checked(ids::kInOrderRadio));

  dialog.PressOk();
  ASSERT_TRUE(dialog.Closes());
  const std::string bytes = saver.ReadSettings();
  const IniView file(bytes);
  EXPECT_EQ(file.Get("Set", "FlashSequence"), "1");
  EXPECT_EQ(file.Get("Set", "FlashSize"), "2");
  EXPECT_EQ(file.Get("Set", "FlashQuality"), "0");
  EXPECT_EQ(file.Get("Set", "FlashColor"), "255");
  EXPECT_EQ(file.Get("Set", "FlashDownloadTime"), "45");
  EXPECT_EQ(file.Get("Set", "FlashMute"), "1");
  EXPECT_EQ(file.Get("Set", "MouseMove"), "1");
  EXPECT_EQ(file.Get("Set", "KeyboardPress"), "0");
  // What the dialog does not write stays.
  EXPECT_EQ(file.Get("Set", "Author"), "Keep Me");
  EXPECT_NE(bytes.find("; kept"), std::string::npos);
  EXPECT_NE(bytes.find("http://example.com/a.swf=1"), std::string::npos);
}

TEST(Dialog, NumberBoxTextThatIsNoNumberStoresOne) {
  bb::InstalledSaver saver("Dialog Number");
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  dialog.Type(ids::kDownloadEdit, "");
  dialog.PressOk();
  ASSERT_TRUE(dialog.Closes());
  EXPECT_EQ(IniView(saver.ReadSettings()).Get("Set", "FlashDownloadTime"), "1");
}

TEST(Dialog, CursorAndEscBoxesDisableTheEventBoxesAndKeepTheirTicks) {
  bb::InstalledSaver saver("Dialog Exit");
  saver.WriteSettings("[Set]\r\nMouseMove=1\r\nMousePress=1\r\nKeyboardPress=0\r\n");
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  const int events[] = {ids::kMouseMoveCheck, ids::kMousePressCheck, ids::kKeyboardCheck};
  for (int id : events) EXPECT_TRUE(dialog.Enabled(id));

  dialog.Click(ids::kShowCursorCheck);
  for (int id : events) EXPECT_FALSE(dialog.Enabled(id));
  EXPECT_TRUE(dialog.Checked(ids::kMouseMoveCheck));
  EXPECT_FALSE(dialog.Checked(ids::kKeyboardCheck));

  dialog.Click(ids::kEscKeyCheck);
  dialog.Click(ids::kShowCursorCheck);
  for (int id : events) EXPECT_FALSE(dialog.Enabled(id)) << "Esc only still checked";
  dialog.Click(ids::kEscKeyCheck);
  for (int id : events) EXPECT_TRUE(dialog.Enabled(id));
  dialog.PressCancel();
  EXPECT_TRUE(dialog.Closes());
}

TEST(Dialog, CancelAndTheCloseBoxLeaveTheFileAsItWas) {
  const std::string original =
      "[set]\r\nFlashSize=7\r\n  MouseMove = 2 \r\n; note\r\n[Other]\r\nx=y\r\n";
  for (bool closeBox : {false, true}) {
    bb::InstalledSaver saver("Dialog Cancel");
    saver.WriteSettings(original);
    Dialog dialog(saver);
    ASSERT_NE(dialog.Form(), nullptr);
    dialog.Click(ids::kIntelliRadio);
    dialog.Choose(ids::kSizeCombo, 1);
    dialog.Click(ids::kMuteCheck);
    if (closeBox) {
      dialog.PressCloseBox();
    } else {
      dialog.PressCancel();
    }
    ASSERT_TRUE(dialog.Closes()) << closeBox;
    EXPECT_EQ(saver.ReadSettings(), original) << closeBox;
  }
}

TEST(Dialog, EscapeDoesNotCloseTheDialog) {
  bb::InstalledSaver saver("Dialog Escape");
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  HWND cancel = dialog.Control(ids::kCancelButton);
  PostMessageA(cancel, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageA(cancel, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  dialog.Settle();
  EXPECT_FALSE(dialog.Process().WaitForExit(500));
  EXPECT_TRUE(IsWindowVisible(dialog.Form()));
}

TEST(Dialog, FailedSaveSaysSoAndKeepsTheDialogAndTheFile) {
  bb::InstalledSaver saver("Dialog Read Only");
  const std::string original = "[Set]\r\nFlashSize=1\r\n";
  saver.WriteSettings(original);
  SetFileAttributesA(saver.SettingsPath().c_str(), FILE_ATTRIBUTE_READONLY);
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  dialog.Choose(ids::kSizeCombo, 2);
  dialog.PressOk();

  HWND box = dialog.Process().WaitForWindow(
      [](HWND hwnd) { return bb::ClassName(hwnd) == "#32770"; }, kWindowWait);
  ASSERT_NE(box, nullptr) << "a message says that the save failed";
  const std::string message = bb::WindowText(GetDlgItem(box, 0xFFFF));
  EXPECT_NE(message.find(saver.SettingsPath()), std::string::npos) << message;
  dialog.Screenshot("dialog_save_failed");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(bb::WaitUntil([&] { return !IsWindow(box); }, kWindowWait));

  EXPECT_TRUE(dialog.Process().Running());
  EXPECT_TRUE(IsWindowVisible(dialog.Form()));
  EXPECT_EQ(dialog.Selection(ids::kSizeCombo), 2) << "the choice is still there";
  EXPECT_EQ(saver.ReadSettings(), original);
  dialog.PressCancel();
  EXPECT_TRUE(dialog.Closes());
  EXPECT_EQ(saver.ReadSettings(), original);
  SetFileAttributesA(saver.SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ---------------------------------------------------------------------------
// The header.

TEST(Dialog, HeaderLinesForAuthorSiteAndMail) {
  const std::string longSite = "http://" + std::string(120, 'w') + ".example";
  struct {
    const char* name;
    std::string author, website, email;
    std::string authorShown, websiteShown;
    int authorTop;
  } cases[] = {
      {"nothing", "", "", "", "", "", 51},
      {"author only", "Ann", "", "", "Ann", "", 51},
      {"without scheme", "Ann", "www.example.com", "", "Ann", "www.example.com", 36},
      {"capital scheme", "Ann", "HTTP://Example.com", "", "Ann", "Example.com", 36},
      {"long", "Ann", longSite, "", "Ann", longSite.substr(7, 100), 36},
      {"mail without site", "Ann", "", "ann@example.com", "Ann", "ann@example.com", 36},
      {"mail and site", "Ann", "http://example.com", "ann@example.com", "Ann", "example.com", 36},
  };
  for (const auto& c : cases) {
    bb::InstalledSaver saver("Dialog Header");
    saver.WriteSettings("[Set]\r\nAuthor=" + c.author + "\r\nWebsite=" + c.website +
                        "\r\nScrEmail=" + c.email + "\r\n");
    Dialog dialog(saver);
    ASSERT_NE(dialog.Form(), nullptr) << c.name;
    EXPECT_EQ(dialog.Text(ids::kAuthorLabel), c.authorShown) << c.name;
    EXPECT_EQ(dialog.Text(ids::kWebsiteLabel), c.websiteShown) << c.name;
    const Place author = dialog.PlaceOf(ids::kAuthorLabel);
    const Place website = dialog.PlaceOf(ids::kWebsiteLabel);
    EXPECT_EQ(author.y, c.authorTop) << c.name;
    EXPECT_EQ(author.x + author.w, 476) << c.name;
    EXPECT_EQ(website.x + website.w, 476) << c.name;
    dialog.PressCancel();
    EXPECT_TRUE(dialog.Closes()) << c.name;
  }
}

TEST(Dialog, HintOfTheWebSiteLineIsTheFullAddressOrTheMailLink) {
  struct {
    const char* website;
    const char* email;
    const char* hint;
  } cases[] = {
      {"http://example.com/page", "", "http://example.com/page"},
      {"", "ann@example.com", "mailto:ann@example.com"},
  };
  for (const auto& c : cases) {
    bb::InstalledSaver saver("Dialog Hint");
    saver.WriteSettings(std::string("[Set]\r\nWebsite=") + c.website + "\r\nScrEmail=" + c.email +
                        "\r\n");
    Dialog dialog(saver);
    ASSERT_NE(dialog.Form(), nullptr);
    const RECT label = bb::WindowRectOf(dialog.Control(ids::kWebsiteLabel));
    const int x = (label.left + label.right) / 2;
    const int y = (label.top + label.bottom) / 2;
    std::string shown;
    int polls = 0;
    const bool appeared = bb::WaitUntil(
        [&] {
          // A move restarts the tip's delay: the cursor rests between nudges,
          // long enough for a loaded machine to deliver the delay's timer.
          if (polls++ % 10 == 0) {
            SetCursorPos(x + 1, y);
            SetCursorPos(x, y);
          }
          for (HWND hwnd : dialog.Process().Windows()) {
            if (bb::ClassName(hwnd) == TOOLTIPS_CLASSA) shown = bb::WindowText(hwnd);
          }
          return !shown.empty();
        },
        8000, 100);
    EXPECT_TRUE(appeared) << c.hint;
    EXPECT_EQ(shown, c.hint);
    SetCursorPos(0, 0);
    dialog.PressCancel();
    EXPECT_TRUE(dialog.Closes());
  }
}

TEST(Dialog, WebSiteThatNamesAProgramIsNotStarted) {
  bb::InstalledSaver saver("Dialog Program Link");
  const std::string marker = saver.Folder() + "started.txt";
  const std::string script = saver.AddFile("run.bat", "echo x > \"" + marker + "\"\r\n");
  saver.WriteSettings("[Set]\r\nWebsite=" + script + "\r\n");
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  dialog.ClickLabel(ids::kWebsiteLabel);
  EXPECT_FALSE(bb::WaitUntil([&] { return GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES; },
                             1500));
  dialog.PressCancel();
  EXPECT_TRUE(dialog.Closes());
}

// Wine's browser and mail commands pointed at the recorder for the life of
// the object: what the saver opens lands in the log instead of a browser.
class RecordedLinks {
 public:
  RecordedLinks() : log_(bb::BuildFolder() + "opened-links.txt") {
    DeleteFileA(log_.c_str());
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                        nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    for (const char* name : {"Browsers", "Mailers"}) {
      char value[1024] = {};
      DWORD size = sizeof(value) - 1;
      if (RegQueryValueExA(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
          ERROR_SUCCESS) {
        saved_.emplace_back(name, value);
      }
      RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(LINK_RECORDER),
                     sizeof(LINK_RECORDER));
    }
  }
  ~RecordedLinks() {
    if (!key_) return;
    RegDeleteValueA(key_, "Browsers");
    RegDeleteValueA(key_, "Mailers");
    for (const auto& [name, value] : saved_) {
      RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    }
    RegCloseKey(key_);
  }
  bool Ready() const { return key_ != nullptr; }
  bool WaitFor(const std::string& link) const {
    return bb::WaitUntil(
        [&] {
          const std::vector<std::string> lines = Lines();
          return std::find(lines.begin(), lines.end(), link) != lines.end();
        },
        10000);
  }
  std::vector<std::string> Lines() const { return bb::ReadLines(log_); }

 private:
  static constexpr const char* kKey = "Software\\Wine\\WineBrowser";
  std::string log_;
  HKEY key_ = nullptr;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(Dialog, LinksOpenTheirAddresses) {
  RecordedLinks links;
  ASSERT_TRUE(links.Ready());
  struct {
    const char* website;
    const char* email;
    int label;
    const char* opened;
  } cases[] = {
      {"www.example.org/saver", "", ids::kWebsiteLabel, "http://www.example.org/saver"},
      {"http://example.com/page", "", ids::kWebsiteLabel, "http://example.com/page"},
      {"", "ann@example.com", ids::kWebsiteLabel, "mailto:ann@example.com"},
      {"https://example.com/", "bob@example.com", ids::kAuthorLabel, "mailto:bob@example.com"},
      {"", "", ids::kBuilderSiteLabel, kBuilderWebAddress},
  };
  for (const auto& c : cases) {
    bb::InstalledSaver saver("Dialog Links");
    saver.WriteSettings(std::string("[Set]\r\nAuthor=Ann\r\nWebsite=") + c.website +
                        "\r\nScrEmail=" + c.email + "\r\n");
    Dialog dialog(saver);
    ASSERT_NE(dialog.Form(), nullptr) << c.opened;
    dialog.ClickLabel(c.label);
    EXPECT_TRUE(links.WaitFor(c.opened)) << c.opened << " was not opened";
    dialog.PressCancel();
    EXPECT_TRUE(dialog.Closes());
  }
  // Nothing else was opened on the way.
  EXPECT_EQ(links.Lines().size(), std::size(cases));
}

TEST(Dialog, PoweredByHiddenByEitherSetting) {
  for (const char* key : {"HideVantomiText", "resell"}) {
    bb::InstalledSaver saver("Dialog Powered");
    saver.WriteSettings(std::string("[Set]\r\n") + key + "=1\r\n");
    Dialog dialog(saver);
    ASSERT_NE(dialog.Form(), nullptr);
    EXPECT_FALSE(dialog.Visible(ids::kPoweredByLabel)) << key;
    EXPECT_FALSE(dialog.Visible(ids::kBuilderSiteLabel)) << key;
    dialog.PressCancel();
    EXPECT_TRUE(dialog.Closes());
  }
}

// ---------------------------------------------------------------------------
// Pages and the read-me.

TEST(Dialog, NoUserSettingShowsOnlyTheReadme) {
  struct {
    const char* readme;  // nullptr: no file
    int tabs;
  } cases[] = {{nullptr, 0}, {"", 0}, {"Read me first.", 1}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "Dialog Locked " + std::to_string(n++);
    bb::InstalledSaver saver(name);
    TempFolder install;
    if (c.readme) install.AddFile("readme.txt", c.readme);
    InstallFolderKey key(name, install.Path());
    saver.WriteSettings("[Set]\r\nNoUserSetting=1\r\nFlashSize=2\r\n");
    Dialog dialog(saver);
    ASSERT_NE(dialog.Form(), nullptr);
    EXPECT_EQ(dialog.TabCount(), c.tabs);
    EXPECT_FALSE(dialog.Visible(ids::kOptionsPage));
    EXPECT_FALSE(dialog.Visible(ids::kExitPage));
    EXPECT_TRUE(dialog.Visible(ids::kReadmePage));
    EXPECT_EQ(dialog.Text(ids::kReadmeMemo), c.readme ? c.readme : "");
    if (n == 3) dialog.Screenshot("dialog_no_user_setting");
    // OK still stores the unchanged values.
    dialog.PressOk();
    ASSERT_TRUE(dialog.Closes());
    EXPECT_EQ(IniView(saver.ReadSettings()).Get("Set", "FlashSize"), "2");
  }
}

TEST(Dialog, ReadmeOfTheInstallFolderAsPlainText) {
  bb::InstalledSaver saver("Dialog Readme");
  TempFolder install;
  const std::string text = "{\\rtf1 not rich}\r\nSecond line & more\r\n";
  install.AddFile("readme.txt", text);
  InstallFolderKey key("Dialog Readme", install.Path());
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  const std::string shown = dialog.Text(ids::kReadmeMemo);
  EXPECT_NE(shown.find("{\\rtf1 not rich}"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Second line & more"), std::string::npos) << shown;
  const LONG style = GetWindowLongA(dialog.Control(ids::kReadmeMemo), GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & WS_HSCROLL);
  dialog.PressCancel();
  EXPECT_TRUE(dialog.Closes());
}

TEST(Dialog, UnreadableReadmeLeavesThePageEmptyAndTheDialogWhole) {
  bb::InstalledSaver saver("Dialog Locked Readme");
  TempFolder install;
  const std::string path = install.AddFile("readme.txt", "secret");
  InstallFolderKey key("Dialog Locked Readme", install.Path());
  saver.WriteSettings("[Set]\r\nScrName=Still Here\r\nWebsite=http://example.com\r\n");
  // Held open without sharing: the saver can see the file but not read it.
  HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Dialog dialog(saver);
  ASSERT_NE(dialog.Form(), nullptr);
  EXPECT_EQ(dialog.Text(ids::kReadmeMemo), "");
  EXPECT_EQ(dialog.Text(ids::kTitleLabel), "Still Here");
  EXPECT_EQ(dialog.Text(ids::kWebsiteLabel), "example.com");
  EXPECT_EQ(dialog.Selection(ids::kQualityCombo), 1);
  CloseHandle(lock);
  dialog.PressCancel();
  EXPECT_TRUE(dialog.Closes());
}

// ---------------------------------------------------------------------------
// The banner.

TEST(Dialog, Banner) {
  const COLORREF blue = RGB(0, 0, 255);
  struct {
    const char* name;
    const char* file;  // file to create beside the saver, nullptr: none
    std::string settings;
    bool visible;
    bool picture;     // the banner's colour shows in the header
    bool coversTitle; // the title label is drawn over it, or covered
  } cases[] = {
      {"not resolved", nullptr, "Build_UseBanner=1\r\nBuild_BannerImage=missing.bmp\r\n", true, false,
       false},
      {"resolved, not used", "banner.bmp", "Build_UseBanner=0\r\nBuild_BannerImage=banner.bmp\r\n",
       false, false, false},
      {"used", "banner.bmp",
       "Build_UseBanner=1\r\nBuild_BannerImage=banner.bmp\r\nBuild_BannerTips=Visit us\r\n"
       "Build_BannerURL=http://example.com/\r\nScrName=Over The Banner\r\n",
       true, true, false},
      {"used, title hidden", "banner.bmp",
       "Build_UseBanner=1\r\nBuild_HideTitle=1\r\nBuild_BannerImage=banner.bmp\r\n", true, true, true},
      {"unknown format", "banner.png", "Build_UseBanner=1\r\nBuild_BannerImage=banner.png\r\n", false,
       false, false},
      {"damaged", "bad.jpg", "Build_UseBanner=1\r\nBuild_BannerImage=bad.jpg\r\n", false, false, false},
  };
  for (const auto& c : cases) {
    bb::InstalledSaver saver("Dialog Banner");
    if (c.file) {
      saver.AddFile(c.file, std::string(c.file) == "bad.jpg" ? std::string("not a picture")
                                                             : bb::SolidBitmap(16, 8, blue));
    }
    saver.WriteSettings("[Set]\r\n" + c.settings);
    Dialog dialog(saver);
    ASSERT_NE(dialog.Form(), nullptr) << c.name;
    EXPECT_EQ(dialog.Visible(ids::kBannerImage), c.visible) << c.name;
    if (c.picture) {
      if (std::string(c.name) == "used") dialog.Screenshot("dialog_banner");
      dialog.Settle();
      const RECT banner = bb::WindowRectOf(dialog.Control(ids::kBannerImage));
      const RECT title = bb::WindowRectOf(dialog.Control(ids::kTitleLabel));
      bb::ScreenImage screen;
      EXPECT_TRUE(bb::WaitUntil(
          [&] { return screen.Capture() && screen.Pixel(banner.right - 5, banner.bottom - 5) == blue; },
          5000, 100))
          << c.name;
      // The title's own place: covered by the picture, or the title drawn over it.
      bool titleInk = false;
      for (int x = title.left; x < title.right && !titleInk; ++x) {
        for (int y = title.top; y < title.bottom && !titleInk; ++y) {
          titleInk = screen.Pixel(x, y) != blue;
        }
      }
      EXPECT_EQ(titleInk, !c.coversTitle) << c.name;
    }
    dialog.PressCancel();
    EXPECT_TRUE(dialog.Closes()) << c.name;
  }
}

}  // namespace
