#include "dialog/config_model.h"

#include "common/text.h"

namespace config {

const ColorEntry kColorEntries[kColorEntryCount] = {
    {"Black", 0x000000},   {"Maroon", 0x000080}, {"Green", 0x008000},  {"Olive", 0x008080},
    {"Navy", 0x800000},    {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},  {"Red", 0x0000FF},    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},    {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
    {"Custom", 0x000000},
};

int ComboIndexFor(int32_t value, int itemCount) {
  return value >= 0 && value < itemCount ? static_cast<int>(value) : -1;
}

uint32_t ColorOfEntry(int index, uint32_t customColor) {
  if (index == kCustomColorIndex) return customColor;
  if (index < 0 || index >= kColorEntryCount) return 0;
  return kColorEntries[index].color;
}

int ColorIndexFor(uint32_t color, uint32_t customColor) {
  for (int i = 0; i < kColorEntryCount; ++i) {
    if (ColorOfEntry(i, customColor) == color) return i;
  }
  return -1;
}

int32_t ClampDownloadTime(int32_t seconds) {
  if (seconds < kDownloadTimeMin) return kDownloadTimeMin;
  if (seconds > kDownloadTimeMax) return kDownloadTimeMax;
  return seconds;
}

int32_t DownloadTimeFromText(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return kDownloadTimeMin;
  // Counting stops at the maximum: a long run of digits is a large number,
  // not an overflow.
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return kDownloadTimeMin;
    if (value <= kDownloadTimeMax) value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  return ClampDownloadTime(static_cast<int32_t>(value));
}

ControlState ControlsFromSettings(const TSaverSetting& s, uint32_t customColor) {
  ControlState c;
  c.inOrder = s.FlashSequence == 0;
  c.shuffle = s.FlashSequence == 1;
  c.intelligent = s.FlashSequence == 2;
  c.sizeIndex = ComboIndexFor(s.FlashSize, 3);
  c.qualityIndex = ComboIndexFor(s.FlashQuality, 4);
  c.customColor = customColor;
  const auto color = static_cast<uint32_t>(s.FlashColor);
  c.colorIndex = ColorIndexFor(color, customColor);
  if (c.colorIndex < 0) {
    // A colour once picked through "Custom": kept there, so that OK keeps it.
    c.colorIndex = kCustomColorIndex;
    c.customColor = color;
  }
  c.downloadTimeText = std::to_string(ClampDownloadTime(s.FlashDownloadTime));
  c.mute = s.FlashMute;
  c.mouseMove = s.MouseMove;
  c.mousePress = s.MousePress;
  c.keyboard = s.KeyboardPress;
  c.showCursor = s.ShowCursor;
  c.escOnly = s.OnlyEscKeyExit;
  return c;
}

void StoreControls(const ControlState& c, TSaverSetting& s) {
  s.MouseMove = c.mouseMove;
  s.MousePress = c.mousePress;
  s.KeyboardPress = c.keyboard;
  s.ShowCursor = c.showCursor;
  s.OnlyEscKeyExit = c.escOnly;
  s.FlashSequence = c.inOrder ? 0 : c.shuffle ? 1 : 2;
  s.FlashSize = c.sizeIndex >= 0 && c.sizeIndex < 3 ? c.sizeIndex : -1;
  s.FlashQuality = c.qualityIndex >= 0 && c.qualityIndex < 4 ? c.qualityIndex : -1;
  s.FlashColor = static_cast<int32_t>(ColorOfEntry(c.colorIndex, c.customColor));
  s.FlashDownloadTime = DownloadTimeFromText(c.downloadTimeText);
  s.FlashMute = c.mute;
}

bool ExitEventsEnabled(bool showCursorChecked, bool escOnlyChecked) {
  return !showCursorChecked && !escOnlyChecked;
}

std::string WebsiteCaption(const std::string& website) {
  if (PosNoCase("http://", website) == 1) return website.substr(7, 100);
  return website;
}

HeaderLabels HeaderFor(const std::string& author, const std::string& website,
                       const std::string& email) {
  HeaderLabels h;
  h.authorCaption = author;
  h.websiteHint = website;
  h.websiteCaption = WebsiteCaption(website);
  if (!email.empty() && !website.empty()) {
    h.authorIsLink = true;
    h.authorHint = "mailto:" + email;
  } else if (!email.empty()) {
    h.websiteHint = "mailto:" + email;
    h.websiteCaption = email;
  } else if (website.empty()) {
    h.authorMovesDown = true;
  }
  return h;
}

bool PoweredByVisible(bool hideMakerText, bool resell) { return !hideMakerText && !resell; }

bool DownloadTimeVisible(const std::vector<std::string>& flashList) {
  // The list's whole text, one entry a line, as one search.
  std::string text;
  for (const std::string& entry : flashList) {
    text += entry;
    text += "\r\n";
  }
  return PosNoCase("http://", text) != 0;
}

PageTabs PageTabsFor(bool noUserSetting, bool readmeEmpty) {
  PageTabs tabs;
  if (noUserSetting) {
    tabs.visible[0] = false;
    tabs.visible[1] = false;
    tabs.visible[2] = !readmeEmpty;
    tabs.activePage = 2;
  }
  return tabs;
}

BannerAction BannerActionFor(bool resolved, bool useBanner) {
  if (!resolved) return BannerAction::KeepEmpty;
  return useBanner ? BannerAction::Load : BannerAction::Hide;
}

bool BannerClickOpens(const std::string& bannerUrl) { return bannerUrl.size() > 4; }

}  // namespace config
