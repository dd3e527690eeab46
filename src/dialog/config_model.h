// What the settings dialog shows and stores, without any window: the mapping
// between the settings record and the state of the controls that edit it,
// and the decisions FormShow takes about the header, the pages and the
// banner. The Win32 form only copies these answers into and out of its
// controls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/saver_settings.h"

namespace config {

// The header labels end at this x (design pixels).
inline constexpr int kHeaderRightEdge = 476;
// The top of the web-site line, where the author drops when there is no link.
inline constexpr int kWebsiteLabelTop = 51;

inline constexpr int kDownloadTimeMin = 1;
inline constexpr int kDownloadTimeMax = 10000;

inline constexpr const char* kSizeItems[] = {"Fullscreen", "Extact Fit", "Original"};
inline constexpr const char* kQualityItems[] = {"Low", "High", "Auto Low", "Auto High"};

struct ColorEntry {
  const char* name;
  uint32_t color;  // Windows colour value: red in the low byte
};
inline constexpr int kColorEntryCount = 17;
inline constexpr int kCustomColorIndex = 16;
extern const ColorEntry kColorEntries[kColorEntryCount];

// The state of the controls that edit the eleven settings the dialog edits.
struct ControlState {
  bool inOrder = false;
  bool shuffle = false;
  bool intelligent = false;
  int sizeIndex = -1;     // -1: nothing selected
  int qualityIndex = -1;
  int colorIndex = 0;     // the colour box starts on "Black"
  uint32_t customColor = 0;
  std::string downloadTimeText;
  bool mute = false;
  bool mouseMove = false;
  bool mousePress = false;
  bool keyboard = false;
  bool showCursor = false;
  bool escOnly = false;
};

// A combo item index for a stored value; -1 when no item has that index.
int ComboIndexFor(int32_t value, int itemCount);

// The first colour entry holding color (Custom counts with customColor), or
// -1 when none does: the box then keeps its selection.
int ColorIndexFor(uint32_t color, uint32_t customColor);
uint32_t ColorOfEntry(int index, uint32_t customColor);

int32_t ClampDownloadTime(int32_t seconds);
// The spin box's number: text that is no whole number counts as the minimum;
// a number outside the range is pulled into it.
int32_t DownloadTimeFromText(std::string_view text);

// Controls as they stand after opening. A colour that no entry holds is
// shown as "Custom" with that colour.
ControlState ControlsFromSettings(const TSaverSetting& settings, uint32_t customColor = 0);
// What OK stores: the edited fields of settings, and nothing else.
void StoreControls(const ControlState& controls, TSaverSetting& settings);

// The three exit-event boxes are enabled only while neither the cursor box
// nor the Esc-only box is checked.
bool ExitEventsEnabled(bool showCursorChecked, bool escOnlyChecked);

// The header's author and web-site lines.
struct HeaderLabels {
  std::string authorCaption;
  std::string authorHint;      // empty: no hint
  bool authorIsLink = false;   // takes the web-site look, hand and click
  bool authorMovesDown = false;
  std::string websiteCaption;
  std::string websiteHint;     // what a click on the web-site line opens
};
HeaderLabels HeaderFor(const std::string& author, const std::string& website,
                       const std::string& email);
// The web-site caption: an address that starts "http://" (any case) is shown
// without it, at most 100 characters.
std::string WebsiteCaption(const std::string& website);

// The "Powered by" pair is visible unless the builder hid it.
bool PoweredByVisible(bool hideMakerText, bool resell);

// The waiting time for web movies is offered when some movie is a web address.
bool DownloadTimeVisible(const std::vector<std::string>& flashList);

// Which page tabs show, and the page that opens.
struct PageTabs {
  bool visible[3] = {true, true, true};
  int activePage = 0;
};
PageTabs PageTabsFor(bool noUserSetting, bool readmeEmpty);

// The banner once its file reference is resolved.
enum class BannerAction {
  KeepEmpty,  // visible, without picture, still clickable
  Hide,
  Load,       // load the picture; hide it if that fails
};
BannerAction BannerActionFor(bool resolved, bool useBanner);
// A click on the banner opens its address only when that is longer than 4.
bool BannerClickOpens(const std::string& bannerUrl);

}  // namespace config
