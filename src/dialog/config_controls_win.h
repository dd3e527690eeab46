// Every control of the settings dialog in one table: creation, layout at the
// monitor's density, the font fitting and the tests all read it. Adding a
// control is one row here and, when it edits a setting, one field of
// config::ControlState with its line in each direction of the mapping.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <iterator>
#include <string>

#include "common/builder_site.h"
#include "dialog/config_fonts_win.h"
#include "dialog/config_ids.h"
#include "dialog/config_model.h"

namespace config_controls {

namespace ids = config_ids;
using config::ControlState;

// Where a control lives: on the form itself or on one of the tab pages.
enum class Page { kForm, kOptions, kExit, kReadme };

// Left, top, width and height in design pixels (96 dpi), from the corner of
// the group box the control sits in, else of its page or the form.
struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};

enum class Sizing {
  kFixed,      // the place's size
  kText,       // as wide and high as its caption in its font
  kCheck,      // its caption and the box or circle before it
  kRightText,  // sized to its caption, ending at the header's right edge
  kDropList,   // the place's width; the height of the opened list
  kFillPage,   // the whole page
};

// Which value of the control state a control shows and OK reads back.
struct Binding {
  bool ControlState::*checked = nullptr;
  int ControlState::*selection = nullptr;
  std::string ControlState::*text = nullptr;
};
constexpr Binding Checked(bool ControlState::*member) { return {member, nullptr, nullptr}; }
constexpr Binding Selected(int ControlState::*member) { return {nullptr, member, nullptr}; }
constexpr Binding Typed(std::string ControlState::*member) { return {nullptr, nullptr, member}; }

// How a transparent label of the header and the footer is drawn.
struct Look {
  COLORREF color = CLR_INVALID;  // CLR_INVALID: the window text colour
  bool link = false;             // hand cursor; a click opens its hint
};

inline constexpr COLORREF kWebsiteColor = RGB(55, 55, 255);
inline constexpr COLORREF kGrey = RGB(128, 128, 128);

// The dialog's own window classes, and the read-me's rich edit, which is
// whichever the system has (created by the form).
inline constexpr const char* kLabel = ids::kLabelClass;
inline constexpr const char* kImage = ids::kImageClass;
inline constexpr const char kRichEdit[] = "RICHEDIT50W";

// Fills a control once it exists: list items, ranges, limits.
using Setup = void (*)(HWND control);
void AddSizeItems(HWND combo);
void AddQualityItems(HWND combo);
void AddColorItems(HWND combo);
void SetUpNumberBox(HWND edit);
void SetUpNumberArrows(HWND arrows);
void SetUpReadme(HWND memo);

struct ControlRow {
  int id;
  const char* windowClass;
  const char* caption;
  DWORD style;  // WS_CHILD is implied
  Page page;
  int group;    // the id of the group box it sits in, 0 for none
  Place place;
  Sizing sizing = Sizing::kFixed;
  FontId font = kFormFont;
  Binding value = {};
  DWORD exStyle = 0;
  Look look = {};
  const char* hint = nullptr;
  Setup setup = nullptr;
};

inline constexpr DWORD kShown = WS_VISIBLE;
inline constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;
inline constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
inline constexpr DWORD kCheckBox = WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP;
inline constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
inline constexpr DWORD kHeaderWindow = WS_VISIBLE | WS_CLIPSIBLINGS;

// The spin box is a number box and its arrows, which take the right end of
// the designed 49 x 20.
inline constexpr int kSpinWidth = 49;
inline constexpr int kArrowsWidth = 15;

// In the order of creation, which is the order of drawing (the header's
// labels lie above the banner until the banner is asked to cover them) and
// of the Tab key.
inline constexpr ControlRow kControls[] = {
    // The header.
    {ids::kTitleLabel, kLabel, "", kHeaderWindow, Page::kForm, 0, {28, 24}, Sizing::kText, kTitleFont},
    {ids::kAuthorLabel, kLabel, "", kHeaderWindow, Page::kForm, 0, {419, 36}, Sizing::kRightText},
    {ids::kWebsiteLabel, kLabel, "", kHeaderWindow, Page::kForm, 0, {370, 51}, Sizing::kRightText,
     kLinkFont, {}, 0, {kWebsiteColor, true}},
    {ids::kBannerImage, kImage, "", kHeaderWindow, Page::kForm, 0, {18, 14, 468, 60}},
    {ids::kPageControl, WC_TABCONTROLA, "", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
     Page::kForm, 0, {17, 85, 468, 220}, Sizing::kFixed, kFormFont, {}, WS_EX_CONTROLPARENT},

    // Page "Options".
    {ids::kSequenceGroup, WC_BUTTONA, "Play Sequence", kGroupBox, Page::kOptions, 0, {16, 15, 161, 110}},
    {ids::kInOrderRadio, WC_BUTTONA, "In Order", kRadio | WS_TABSTOP | WS_GROUP, Page::kOptions,
     ids::kSequenceGroup, {15, 25}, Sizing::kCheck, kFormFont, Checked(&ControlState::inOrder)},
    {ids::kShuffleRadio, WC_BUTTONA, "Shuffle", kRadio, Page::kOptions, ids::kSequenceGroup, {15, 50},
     Sizing::kCheck, kFormFont, Checked(&ControlState::shuffle)},
    {ids::kIntelliRadio, WC_BUTTONA, "Intelligent Random", kRadio, Page::kOptions, ids::kSequenceGroup,
     {15, 75}, Sizing::kCheck, kFormFont, Checked(&ControlState::intelligent), 0, {},
     "Play all in random order"},
    {ids::kFlashGroup, WC_BUTTONA, "Flash Options", kGroupBox | WS_GROUP, Page::kOptions, 0,
     {192, 15, 249, 110}},
    {ids::kSizeLabel, WC_STATICA, "Flash Size:", kShown, Page::kOptions, ids::kFlashGroup, {26, 24},
     Sizing::kText},
    {ids::kSizeCombo, WC_COMBOBOXA, "", kDropList, Page::kOptions, ids::kFlashGroup, {126, 20, 95},
     Sizing::kDropList, kFormFont, Selected(&ControlState::sizeIndex), 0, {}, nullptr, AddSizeItems},
    {ids::kQualityLabel, WC_STATICA, "Flash Quality:", kShown, Page::kOptions, ids::kFlashGroup,
     {26, 51}, Sizing::kText},
    {ids::kQualityCombo, WC_COMBOBOXA, "", kDropList, Page::kOptions, ids::kFlashGroup, {126, 47, 95},
     Sizing::kDropList, kFormFont, Selected(&ControlState::qualityIndex), 0, {}, nullptr,
     AddQualityItems},
    {ids::kColorLabel, WC_STATICA, "Background Color:", kShown, Page::kOptions, ids::kFlashGroup,
     {26, 78}, Sizing::kText},
    {ids::kColorCombo, WC_COMBOBOXA, "", kDropList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
     Page::kOptions, ids::kFlashGroup, {126, 74, 95}, Sizing::kDropList, kFormFont,
     Selected(&ControlState::colorIndex), 0, {}, nullptr, AddColorItems},
    // Hidden until some movie is a web address.
    {ids::kDownloadLabel, WC_STATICA, "Max download waiting time (for web flash):", 0, Page::kOptions,
     0, {72, 144}, Sizing::kText},
    {ids::kDownloadEdit, WC_EDITA, "", WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, Page::kOptions, 0,
     {280, 141, kSpinWidth - kArrowsWidth, 20}, Sizing::kFixed, kFormFont,
     Typed(&ControlState::downloadTimeText), WS_EX_CLIENTEDGE, {}, nullptr, SetUpNumberBox},
    {ids::kDownloadUpDown, UPDOWN_CLASSA, "", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
     Page::kOptions, 0, {280 + kSpinWidth - kArrowsWidth, 141, kArrowsWidth, 20}, Sizing::kFixed,
     kFormFont, {}, 0, {}, nullptr, SetUpNumberArrows},
    {ids::kMuteCheck, WC_BUTTONA, "Mute Sound", kCheckBox | WS_GROUP, Page::kOptions, 0, {354, 143},
     Sizing::kCheck, kFormFont, Checked(&ControlState::mute)},

    // Page "Exit Conditions".
    {ids::kExitGroup, WC_BUTTONA, "Saver Exit Conditions", kGroupBox, Page::kExit, 0, {18, 11, 255, 96}},
    {ids::kMouseMoveCheck, WC_BUTTONA, "Mouse Move Event", kCheckBox, Page::kExit, ids::kExitGroup,
     {20, 21}, Sizing::kCheck, kFormFont, Checked(&ControlState::mouseMove)},
    {ids::kMousePressCheck, WC_BUTTONA, "Mouse Button Press", kCheckBox, Page::kExit, ids::kExitGroup,
     {20, 45}, Sizing::kCheck, kFormFont, Checked(&ControlState::mousePress)},
    {ids::kKeyboardCheck, WC_BUTTONA, "Keyboard Button Press", kCheckBox, Page::kExit, ids::kExitGroup,
     {20, 69}, Sizing::kCheck, kFormFont, Checked(&ControlState::keyboard)},
    {ids::kShowCursorCheck, WC_BUTTONA, "Show mouse cursor && Ignore mouse events", kCheckBox,
     Page::kExit, 0, {30, 119}, Sizing::kCheck, kFormFont, Checked(&ControlState::showCursor)},
    {ids::kEscKeyCheck, WC_BUTTONA, "Exit only when press ESC key ", kCheckBox, Page::kExit, 0,
     {30, 144}, Sizing::kCheck, kFormFont, Checked(&ControlState::escOnly)},

    // Page "Readme".
    {ids::kReadmeMemo, kRichEdit, "",
     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_WANTRETURN |
         ES_AUTOVSCROLL | ES_NOHIDESEL | ES_DISABLENOSCROLL,
     Page::kReadme, 0, {}, Sizing::kFillPage, kFormFont, {}, WS_EX_CLIENTEDGE, {}, nullptr,
     SetUpReadme},

    // Below the pages.
    {ids::kPoweredByLabel, kLabel, "- Powered by", kHeaderWindow, Page::kForm, 0, {30, 322},
     Sizing::kText, kFormFont, {}, 0, {kGrey, false}},
    {ids::kBuilderSiteLabel, kLabel, kBuilderWebHost, kHeaderWindow, Page::kForm, 0, {95, 322},
     Sizing::kText, kLinkFont, {}, 0, {kGrey, true}, kBuilderWebAddress},
    {ids::kOkButton, WC_BUTTONA, "&OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, Page::kForm, 0,
     {319, 315, 73, 25}},
    {ids::kCancelButton, WC_BUTTONA, "&Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Page::kForm,
     0, {401, 315, 73, 25}},
};
inline constexpr int kControlCount = static_cast<int>(std::size(kControls));

// The tab pages in page order; their controls are their children.
struct PageRow {
  int id;
  const char* tab;
};
inline constexpr PageRow kPages[] = {
    {ids::kOptionsPage, "Options"},
    {ids::kExitPage, "Exit Conditions"},
    {ids::kReadmePage, "Readme"},
};
inline constexpr int kPageCount = static_cast<int>(std::size(kPages));

// The row of a control id; nullptr for none.
const ControlRow* RowOf(int id);

// A control's place within its page or the form: a group box's corner added.
Place PlaceOnPage(const ControlRow& row);

// Captions at fixed places with the least room to spare: each ends a gap
// before the control beside it, or, inside a group box without a control
// beside it, before the box's right edge.
struct TightCaption {
  int caption;
  int beside;  // a control, or the group box the caption ends in
  int gap;
};
inline constexpr TightCaption kTightCaptions[] = {
    {ids::kColorLabel, ids::kColorCombo, 8},
    {ids::kQualityLabel, ids::kQualityCombo, 8},
    {ids::kDownloadLabel, ids::kDownloadEdit, 8},
    {ids::kPoweredByLabel, ids::kBuilderSiteLabel, 4},
    {ids::kIntelliRadio, ids::kSequenceGroup, 8},
    {ids::kKeyboardCheck, ids::kExitGroup, 8},
};
// The width in design pixels the caption of a tight caption may take: a check
// box's or radio button's caption starts after its box.
int CaptionRoom(const TightCaption& tight);
// The design width of the box or circle before a check box's caption, and
// the space after it.
inline constexpr int kCheckMarkWidth = 13;
inline constexpr int kCheckMarkGap = 6;

}  // namespace config_controls
