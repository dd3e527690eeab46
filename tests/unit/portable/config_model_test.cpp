#include "dialog/config_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using config::ControlState;

// What OK stores into a record from the controls' state.
TSaverSetting Stored(const ControlState& controls) {
  TSaverSetting s;
  config::StoreControls(controls, s);
  return s;
}

// Opening the dialog on stored values and pressing OK without a change.
TEST(ConfigModel, OkWithoutChangeStoresWhatTheControlsShow) {
  struct Case {
    const char* what;
    TSaverSetting stored;
    TSaverSetting expected;
  };
  auto with = [](auto change) {
    TSaverSetting s;
    change(s);
    return s;
  };
  const TSaverSetting defaults;
  const Case cases[] = {
      {"defaults", defaults, defaults},
      {"sequence 1", with([](auto& s) { s.FlashSequence = 1; }), with([](auto& s) { s.FlashSequence = 1; })},
      {"sequence 2", with([](auto& s) { s.FlashSequence = 2; }), with([](auto& s) { s.FlashSequence = 2; })},
      {"sequence 3 checks nothing", with([](auto& s) { s.FlashSequence = 3; }),
       with([](auto& s) { s.FlashSequence = 2; })},
      {"sequence 255", with([](auto& s) { s.FlashSequence = 255; }), with([](auto& s) { s.FlashSequence = 2; })},
      {"size 5 selects nothing", with([](auto& s) { s.FlashSize = 5; }), with([](auto& s) { s.FlashSize = -1; })},
      {"size -1", with([](auto& s) { s.FlashSize = -1; }), with([](auto& s) { s.FlashSize = -1; })},
      {"size 2", with([](auto& s) { s.FlashSize = 2; }), with([](auto& s) { s.FlashSize = 2; })},
      {"quality 4", with([](auto& s) { s.FlashQuality = 4; }), with([](auto& s) { s.FlashQuality = -1; })},
      {"quality 3", with([](auto& s) { s.FlashQuality = 3; }), with([](auto& s) { s.FlashQuality = 3; })},
      {"colour teal", with([](auto& s) { s.FlashColor = 0x808000; }), with([](auto& s) { s.FlashColor = 0x808000; })},
      {"colour white", with([](auto& s) { s.FlashColor = 0xFFFFFF; }), with([](auto& s) { s.FlashColor = 0xFFFFFF; })},
      {"colour not listed is kept", with([](auto& s) { s.FlashColor = 0x123456; }),
       with([](auto& s) { s.FlashColor = 0x123456; })},
      {"colour with a high byte is kept", with([](auto& s) { s.FlashColor = 0x01000000; }),
       with([](auto& s) { s.FlashColor = 0x01000000; })},
      {"wait 0 shows 1", with([](auto& s) { s.FlashDownloadTime = 0; }), with([](auto& s) { s.FlashDownloadTime = 1; })},
      {"wait -7", with([](auto& s) { s.FlashDownloadTime = -7; }), with([](auto& s) { s.FlashDownloadTime = 1; })},
      {"wait 10001", with([](auto& s) { s.FlashDownloadTime = 10001; }),
       with([](auto& s) { s.FlashDownloadTime = 10000; })},
      {"wait 10000", with([](auto& s) { s.FlashDownloadTime = 10000; }),
       with([](auto& s) { s.FlashDownloadTime = 10000; })},
      {"exit boxes", with([](auto& s) {
         s.MouseMove = true; s.MousePress = false; s.KeyboardPress = false;
         s.ShowCursor = true; s.OnlyEscKeyExit = true; s.FlashMute = true;
       }),
       with([](auto& s) {
         s.MouseMove = true; s.MousePress = false; s.KeyboardPress = false;
         s.ShowCursor = true; s.OnlyEscKeyExit = true; s.FlashMute = true;
       })},
  };
  for (const Case& c : cases) {
    const TSaverSetting got = Stored(config::ControlsFromSettings(c.stored));
    EXPECT_EQ(got.FlashSequence, c.expected.FlashSequence) << c.what;
    EXPECT_EQ(got.FlashSize, c.expected.FlashSize) << c.what;
    EXPECT_EQ(got.FlashQuality, c.expected.FlashQuality) << c.what;
    EXPECT_EQ(got.FlashColor, c.expected.FlashColor) << c.what;
    EXPECT_EQ(got.FlashDownloadTime, c.expected.FlashDownloadTime) << c.what;
    EXPECT_EQ(got.FlashMute, c.expected.FlashMute) << c.what;
    EXPECT_EQ(got.MouseMove, c.expected.MouseMove) << c.what;
    EXPECT_EQ(got.MousePress, c.expected.MousePress) << c.what;
    EXPECT_EQ(got.KeyboardPress, c.expected.KeyboardPress) << c.what;
    EXPECT_EQ(got.ShowCursor, c.expected.ShowCursor) << c.what;
    EXPECT_EQ(got.OnlyEscKeyExit, c.expected.OnlyEscKeyExit) << c.what;
  }
}

TEST(ConfigModel, RadioButtonsForSequence) {
  for (int sequence : {0, 1, 2, 3, 200}) {
    TSaverSetting s;
    s.FlashSequence = static_cast<uint8_t>(sequence);
    const ControlState c = config::ControlsFromSettings(s);
    EXPECT_EQ(c.inOrder, sequence == 0) << sequence;
    EXPECT_EQ(c.shuffle, sequence == 1) << sequence;
    EXPECT_EQ(c.intelligent, sequence == 2) << sequence;
  }
  // Stored by the first checked button in order, 2 when none is.
  ControlState both;
  both.inOrder = true;
  both.shuffle = true;
  EXPECT_EQ(Stored(both).FlashSequence, 0);
}

TEST(ConfigModel, ColourEntries) {
  EXPECT_STREQ(config::kColorEntries[0].name, "Black");
  EXPECT_STREQ(config::kColorEntries[16].name, "Custom");
  EXPECT_EQ(config::kColorEntries[1].color, 0x000080u);  // maroon: red 128 in the low byte
  EXPECT_EQ(config::kColorEntries[12].color, 0xFF0000u);  // blue in the high byte

  // The first entry of a colour wins: black is Black, not Custom.
  EXPECT_EQ(config::ColorIndexFor(0, 0), 0);
  // A picked custom colour is found in Custom unless a named entry has it.
  EXPECT_EQ(config::ColorIndexFor(0x123456, 0x123456), config::kCustomColorIndex);
  EXPECT_EQ(config::ColorIndexFor(0xFFFFFF, 0xFFFFFF), 15);
  EXPECT_EQ(config::ColorIndexFor(0x123456, 0), -1);

  // A colour no entry holds is shown as Custom with its swatch; picking
  // Black then stores 0.
  TSaverSetting s;
  s.FlashColor = 0x123456;
  ControlState shown = config::ControlsFromSettings(s);
  EXPECT_EQ(shown.colorIndex, config::kCustomColorIndex);
  EXPECT_EQ(shown.customColor, 0x123456u);
  shown.colorIndex = 0;
  EXPECT_EQ(Stored(shown).FlashColor, 0);

  ControlState custom;
  custom.colorIndex = config::kCustomColorIndex;
  custom.customColor = 0x00ABCDEF;
  EXPECT_EQ(Stored(custom).FlashColor, 0x00ABCDEF);
}

TEST(ConfigModel, DownloadTimeText) {
  struct {
    const char* text;
    int32_t seconds;
  } cases[] = {
      {"20", 20},   {"1", 1},         {"0", 1},        {"-3", 1},     {"10000", 10000},
      {"10001", 10000}, {"99999999999999999999", 10000}, {"", 1},   {"abc", 1},
      {"12a", 1},   {" 42 ", 42},      {"+7", 7},       {"-", 1},      {"1,000", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(config::DownloadTimeFromText(c.text), c.seconds) << c.text;
}

TEST(ConfigModel, ExitEventsEnabled) {
  EXPECT_TRUE(config::ExitEventsEnabled(false, false));
  EXPECT_FALSE(config::ExitEventsEnabled(true, false));
  EXPECT_FALSE(config::ExitEventsEnabled(false, true));
  EXPECT_FALSE(config::ExitEventsEnabled(true, true));
}

TEST(ConfigModel, Header) {
  const std::string longSite = "http://" + std::string(120, 'a');
  struct {
    const char* what;
    std::string author, website, email;
    std::string authorCaption, authorHint, websiteCaption, websiteHint;
    bool authorIsLink, authorMovesDown;
  } cases[] = {
      {"all empty", "", "", "", "", "", "", "", false, true},
      {"author only", "Ann", "", "", "Ann", "", "", "", false, true},
      {"site with prefix", "Ann", "http://x.org/", "", "Ann", "", "x.org/", "http://x.org/", false, false},
      {"prefix in capitals", "", "HTTP://X.org", "", "", "", "X.org", "HTTP://X.org", false, false},
      {"site without prefix", "", "www.x.org", "", "", "", "www.x.org", "www.x.org", false, false},
      {"secure site keeps its prefix", "", "https://x.org", "", "", "", "https://x.org", "https://x.org",
       false, false},
      {"prefix not at the start", "", "see http://x", "", "", "", "see http://x", "see http://x", false, false},
      {"long site cut to 100", "", longSite, "", "", "", std::string(100, 'a'), longSite, false, false},
      {"mail and site", "Ann", "http://x.org", "a@x.org", "Ann", "mailto:a@x.org", "x.org", "http://x.org",
       true, false},
      {"mail without site", "Ann", "", "a@x.org", "Ann", "", "a@x.org", "mailto:a@x.org", false, false},
  };
  for (const auto& c : cases) {
    const config::HeaderLabels h = config::HeaderFor(c.author, c.website, c.email);
    EXPECT_EQ(h.authorCaption, c.authorCaption) << c.what;
    EXPECT_EQ(h.authorHint, c.authorHint) << c.what;
    EXPECT_EQ(h.websiteCaption, c.websiteCaption) << c.what;
    EXPECT_EQ(h.websiteHint, c.websiteHint) << c.what;
    EXPECT_EQ(h.authorIsLink, c.authorIsLink) << c.what;
    EXPECT_EQ(h.authorMovesDown, c.authorMovesDown) << c.what;
  }
}

TEST(ConfigModel, DownloadTimeVisibility) {
  using List = std::vector<std::string>;
  EXPECT_FALSE(config::DownloadTimeVisible(List{}));
  EXPECT_FALSE(config::DownloadTimeVisible(List{"C:\\a.swf", "https://x.org/b.swf"}));
  EXPECT_TRUE(config::DownloadTimeVisible(List{"C:\\a.swf", "HTTP://X.ORG/b.swf"}));
  EXPECT_TRUE(config::DownloadTimeVisible(List{"C:\\dir\\see http://x.swf"}));
  // Entries are lines of one text: a scheme never spans two of them.
  EXPECT_FALSE(config::DownloadTimeVisible(List{"a http:", "//b"}));
}

TEST(ConfigModel, PageTabs) {
  const config::PageTabs normal = config::PageTabsFor(false, true);
  EXPECT_TRUE(normal.visible[0] && normal.visible[1] && normal.visible[2]);
  EXPECT_EQ(normal.activePage, 0);

  const config::PageTabs locked = config::PageTabsFor(true, false);
  EXPECT_FALSE(locked.visible[0] || locked.visible[1]);
  EXPECT_TRUE(locked.visible[2]);
  EXPECT_EQ(locked.activePage, 2);

  const config::PageTabs lockedEmpty = config::PageTabsFor(true, true);
  EXPECT_FALSE(lockedEmpty.visible[0] || lockedEmpty.visible[1] || lockedEmpty.visible[2]);
  EXPECT_EQ(lockedEmpty.activePage, 2);
}

TEST(ConfigModel, Banner) {
  EXPECT_EQ(config::BannerActionFor(false, false), config::BannerAction::KeepEmpty);
  EXPECT_EQ(config::BannerActionFor(false, true), config::BannerAction::KeepEmpty);
  EXPECT_EQ(config::BannerActionFor(true, false), config::BannerAction::Hide);
  EXPECT_EQ(config::BannerActionFor(true, true), config::BannerAction::Load);

  EXPECT_FALSE(config::BannerClickOpens(""));
  EXPECT_FALSE(config::BannerClickOpens("http"));
  EXPECT_TRUE(config::BannerClickOpens("http:"));

  EXPECT_TRUE(config::PoweredByVisible(false, false));
  EXPECT_FALSE(config::PoweredByVisible(true, false));
  EXPECT_FALSE(config::PoweredByVisible(false, true));
}

}  // namespace
