// The dialog's controls: created at their 96-dpi design places, and their
// values read and set by control id.
#include "dialog/distribute_config_form_win.h"

#include <commctrl.h>
#include <richedit.h>

#include "common/builder_site.h"
#include "common/windows_win.h"
#include "dialog/config_ids.h"

namespace {

namespace ids = config_ids;

constexpr COLORREF kGrey = RGB(128, 128, 128);

}  // namespace

HWND TDistributeConfigForm::AddControl(HWND parent, const char* windowClass, const char* text,
                                       DWORD style, int id, int x, int y, int w, int h,
                                       Placed::Sizing sizing, DWORD exStyle, FontId font) {
  HWND hwnd = CreateWindowExA(exStyle, windowClass, text, WS_CHILD | style, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleA(nullptr), nullptr);
  Placed placed;
  placed.hwnd = hwnd;
  placed.x = x;
  placed.y = y;
  placed.w = w;
  placed.h = h;
  placed.sizing = sizing;
  placed.font = font;
  placed_.push_back(placed);
  return hwnd;
}

HWND TDistributeConfigForm::AddLabel(int id, const char* text, int x, int y, FontId font,
                                     COLORREF color) {
  HWND hwnd = AddControl(Handle(), ids::kLabelClass, text, WS_VISIBLE | WS_CLIPSIBLINGS, id, x, y,
                         0, 0, Placed::kLabel, 0, font);
  LabelInfo& info = labels_[hwnd];
  info.form = this;
  info.font = font;
  info.color = color;
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&info));
  return hwnd;
}

HWND TDistributeConfigForm::AddPage(int id) {
  HWND page = CreateWindowExA(WS_EX_CONTROLPARENT, ids::kPageClass, "", WS_CHILD | WS_CLIPSIBLINGS,
                              0, 0, 0, 0, pageControl_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Handle()));
  return page;
}

void TDistributeConfigForm::CreateControls() {
  HWND form = Handle();
  const DWORD visible = WS_VISIBLE;

  // The header. The labels come before the banner so that they lie above it
  // until the banner is asked to cover them.
  AddLabel(ids::kTitleLabel, "", 28, 24, kTitleFont, CLR_INVALID);
  HWND author = AddLabel(ids::kAuthorLabel, "", 419, 36, kFormFont, CLR_INVALID);
  HWND website = AddLabel(ids::kWebsiteLabel, "", 370, 51, kLinkFont, kWebsiteColor);
  labels_[website].hand = true;
  labels_[website].clickable = true;
  for (Placed& p : placed_) {
    if (p.hwnd == author || p.hwnd == website) p.rightAligned = true;
  }
  banner_ = AddControl(form, ids::kImageClass, "", visible | WS_CLIPSIBLINGS, ids::kBannerImage, 18,
                       14, 468, 60, Placed::kFixed);
  SetWindowLongPtrA(banner_, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(static_cast<HeaderWindowOwner*>(this)));

  pageControl_ = AddControl(form, WC_TABCONTROLA, "",
                            visible | WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                            ids::kPageControl, 17, 85, 468, 220, Placed::kFixed, WS_EX_CONTROLPARENT);
  const char* tabNames[] = {"Options", "Exit Conditions", "Readme"};
  const int pageIds[] = {ids::kOptionsPage, ids::kExitPage, ids::kReadmePage};
  for (int i = 0; i < 3; ++i) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(tabNames[i]);
    item.lParam = i;
    SendMessageA(pageControl_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    pages_[i] = AddPage(pageIds[i]);
  }

  // Page "Options". Controls inside a group box are placed relative to it.
  HWND options = pages_[0];
  const DWORD button = visible;
  AddControl(options, WC_BUTTONA, "Play Sequence", button | BS_GROUPBOX, ids::kSequenceGroup, 16, 15,
             161, 110, Placed::kFixed);
  AddControl(options, WC_BUTTONA, "In Order", button | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
             ids::kInOrderRadio, 16 + 15, 15 + 25, 0, 0, Placed::kCheck);
  AddControl(options, WC_BUTTONA, "Shuffle", button | BS_AUTORADIOBUTTON, ids::kShuffleRadio,
             16 + 15, 15 + 50, 0, 0, Placed::kCheck);
  HWND intelli = AddControl(options, WC_BUTTONA, "Intelligent Random", button | BS_AUTORADIOBUTTON,
                            ids::kIntelliRadio, 16 + 15, 15 + 75, 0, 0, Placed::kCheck);
  AddControl(options, WC_BUTTONA, "Flash Options", button | BS_GROUPBOX | WS_GROUP, ids::kFlashGroup,
             192, 15, 249, 110, Placed::kFixed);
  AddControl(options, WC_STATICA, "Flash Size:", visible, ids::kSizeLabel, 192 + 26, 15 + 24, 0, 0,
             Placed::kLabel);
  HWND size = AddControl(options, WC_COMBOBOXA, "",
                         visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, ids::kSizeCombo,
                         192 + 126, 15 + 20, 95, 0, Placed::kCombo);
  AddControl(options, WC_STATICA, "Flash Quality:", visible, ids::kQualityLabel, 192 + 26, 15 + 51, 0,
             0, Placed::kLabel);
  HWND quality = AddControl(options, WC_COMBOBOXA, "",
                            visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, ids::kQualityCombo,
                            192 + 126, 15 + 47, 95, 0, Placed::kCombo);
  AddControl(options, WC_STATICA, "Background Color:", visible, ids::kColorLabel, 192 + 26, 15 + 78, 0,
             0, Placed::kLabel);
  HWND color = AddControl(
      options, WC_COMBOBOXA, "",
      visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
      ids::kColorCombo, 192 + 126, 15 + 74, 95, 0, Placed::kCombo);
  for (const char* item : config::kSizeItems) {
    SendMessageA(size, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  for (const char* item : config::kQualityItems) {
    SendMessageA(quality, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  for (const config::ColorEntry& entry : config::kColorEntries) {
    SendMessageA(color, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name));
  }
  SendMessageA(color, CB_SETCURSEL, 0, 0);

  AddControl(options, WC_STATICA, "Max download waiting time (for web flash):", 0, ids::kDownloadLabel,
             72, 144, 0, 0, Placed::kLabel);
  // The spin box: a number box and its arrows, which take the right end of
  // the designed 49 x 20.
  constexpr int kArrowsWidth = 15;
  HWND edit = AddControl(options, WC_EDITA, "", WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL,
                         ids::kDownloadEdit, 280, 141, 49 - kArrowsWidth, 20, Placed::kFixed,
                         WS_EX_CLIENTEDGE);
  SendMessageA(edit, EM_SETLIMITTEXT, 10, 0);
  HWND upDown = AddControl(options, UPDOWN_CLASSA, "",
                           UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, ids::kDownloadUpDown,
                           280 + 49 - kArrowsWidth, 141, kArrowsWidth, 20, Placed::kFixed);
  SendMessageA(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  SendMessageA(upDown, UDM_SETRANGE32, config::kDownloadTimeMin, config::kDownloadTimeMax);
  AddControl(options, WC_BUTTONA, "Mute Sound", button | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
             ids::kMuteCheck, 354, 143, 0, 0, Placed::kCheck);

  // Page "Exit Conditions".
  HWND exitPage = pages_[1];
  AddControl(exitPage, WC_BUTTONA, "Saver Exit Conditions", button | BS_GROUPBOX, ids::kExitGroup, 18,
             11, 255, 96, Placed::kFixed);
  const struct {
    int id;
    const char* caption;
    int x, y;
  } checks[] = {
      {ids::kMouseMoveCheck, "Mouse Move Event", 18 + 20, 11 + 21},
      {ids::kMousePressCheck, "Mouse Button Press", 18 + 20, 11 + 45},
      {ids::kKeyboardCheck, "Keyboard Button Press", 18 + 20, 11 + 69},
      {ids::kShowCursorCheck, "Show mouse cursor && Ignore mouse events", 30, 119},
      {ids::kEscKeyCheck, "Exit only when press ESC key ", 30, 144},
  };
  for (const auto& check : checks) {
    AddControl(exitPage, WC_BUTTONA, check.caption, button | BS_AUTOCHECKBOX | WS_TABSTOP,
               check.id, check.x, check.y, 0, 0, Placed::kCheck);
  }

  // Page "Readme": the newest rich edit of the system folder, else the older one.
  HWND readme = pages_[2];
  const char* memoClass = nullptr;
  if (LoadSystemLibrary("Msftedit.dll")) {
    memoClass = "RICHEDIT50W";
  } else if (LoadSystemLibrary("riched20.dll")) {
    memoClass = RICHEDIT_CLASSA;
  }
  const DWORD memoStyle = visible | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                          ES_WANTRETURN | ES_AUTOVSCROLL | ES_NOHIDESEL |
                          ES_DISABLENOSCROLL;
  memo_ = AddControl(readme, memoClass ? memoClass : WC_EDITA, "", memoStyle, ids::kReadmeMemo, 0, 0,
                     0, 0, Placed::kFixed, WS_EX_CLIENTEDGE);
  if (memo_ && memoClass) {
    SendMessageA(memo_, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
    SendMessageA(memo_, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SendMessageA(memo_, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
  }

  // Below the pages.
  AddLabel(ids::kPoweredByLabel, "- Powered by", 30, 322, kFormFont, kGrey);
  HWND builder = AddLabel(ids::kBuilderSiteLabel, kBuilderWebHost, 95, 322, kLinkFont, kGrey);
  labels_[builder].hand = true;
  labels_[builder].clickable = true;
  labels_[builder].hint = kBuilderWebAddress;
  AddControl(form, WC_BUTTONA, "&OK", visible | WS_TABSTOP | BS_DEFPUSHBUTTON, ids::kOkButton, 319,
             315, 73, 25, Placed::kFixed);
  AddControl(form, WC_BUTTONA, "&Cancel", visible | WS_TABSTOP | BS_PUSHBUTTON, ids::kCancelButton,
             401, 315, 73, 25, Placed::kFixed);

  // Hints: one tooltip for the whole form.
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
  AddHint(intelli, "Play all in random order");
  AddHint(builder, kBuilderWebAddress);
  ShowPage(0);
}

void TDistributeConfigForm::AddHint(HWND control, const std::string& text) {
  if (!tooltip_ || !control) return;
  TTTOOLINFOA tool = {};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  if (!text.empty()) SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND TDistributeConfigForm::Item(int id) const {
  for (const Placed& p : placed_) {
    if (GetDlgCtrlID(p.hwnd) == id) return p.hwnd;
  }
  return nullptr;
}

void TDistributeConfigForm::SetLabelText(HWND label, const std::string& text) {
  SetWindowTextA(label, text.c_str());
}

// Controls in and out.

bool TDistributeConfigForm::Checked(int id) const {
  return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TDistributeConfigForm::SetChecked(int id, bool checked) {
  SendMessageA(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

config::ControlState TDistributeConfigForm::ReadControls() const {
  config::ControlState c;
  c.inOrder = Checked(ids::kInOrderRadio);
  c.shuffle = Checked(ids::kShuffleRadio);
  c.intelligent = Checked(ids::kIntelliRadio);
  c.sizeIndex = static_cast<int>(SendMessageA(Item(ids::kSizeCombo), CB_GETCURSEL, 0, 0));
  c.qualityIndex = static_cast<int>(SendMessageA(Item(ids::kQualityCombo), CB_GETCURSEL, 0, 0));
  c.colorIndex = static_cast<int>(SendMessageA(Item(ids::kColorCombo), CB_GETCURSEL, 0, 0));
  c.customColor = customColor_;
  c.downloadTimeText = WindowTextOf(Item(ids::kDownloadEdit));
  c.mute = Checked(ids::kMuteCheck);
  c.mouseMove = Checked(ids::kMouseMoveCheck);
  c.mousePress = Checked(ids::kMousePressCheck);
  c.keyboard = Checked(ids::kKeyboardCheck);
  c.showCursor = Checked(ids::kShowCursorCheck);
  c.escOnly = Checked(ids::kEscKeyCheck);
  return c;
}
