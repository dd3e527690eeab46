// The settings dialog: a form laid out in 96-dpi design pixels and scaled to
// the monitor it is on. Every decision about what it shows and stores is made
// by config_model; this file holds the form's event handlers and routes its
// messages to them.
#include "dialog/config_form_win.h"

#include <commctrl.h>
#include <commdlg.h>

#include <string>

#include "common/shell_win.h"
#include "dialog/banner_source_win.h"
#include "dialog/color_combo_win.h"
#include "dialog/config_ids.h"
#include "dialog/distribute_config_form_win.h"
#include "dialog/edited_settings.h"
#include "dialog/readme_win.h"
#include "settings/saver_settings.h"
#include "settings/settings_location.h"
#include "settings/settings_store_win.h"
#include "ui/application_win.h"

namespace {

namespace ids = config_ids;

constexpr int kHintPauseMs = 100;
constexpr UINT kPickCustomColor = WM_APP + 1;

}  // namespace

bool TDistributeConfigForm::Build() {
  RegisterHeaderWindowClasses();

  ui::FormParams params;
  params.className = ids::kFormClass;
  params.caption = "Flash Saver Setting";
  params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  params.left = 0;
  params.top = 0;
  params.width = kClientWidth;
  params.height = kClientHeight;
  params.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  if (!Create(params)) return false;

  dpi_ = WindowDpi(Handle());
  titleFace_ = FontFaceExists("Comic Sans MS") ? "Comic Sans MS" : "";
  fonts_.Create(dpi_, titleFace_);
  CreateControls();
  Layout();
  SizeAndCenter();
  ui::Application::Instance().AddDialogForm(this);
  return true;
}

TDistributeConfigForm::~TDistributeConfigForm() {
  if (Handle()) DestroyWindow(Handle());
}

// Event handlers.

void TDistributeConfigForm::FormShow() {
  const TSaverSetting& s = SaverSetting;
  ShowPage(0);
  SetLabelText(Item(ids::kAuthorLabel), s.Author);
  SetLabelText(Item(ids::kWebsiteLabel), s.Website);
  SetWindowTextA(Handle(), ("Flash Saver Setting - " + s.ScrName).c_str());
  SetLabelText(Item(ids::kTitleLabel), s.ScrName);

  // A read-me that cannot be read leaves the page empty; the dialog still opens.
  LoadReadme(memo_, InstallFolder + "readme.txt");
  if (memo_) SendMessageA(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[kFormFont]), TRUE);

  const config::ControlState c = config::ControlsFromSettings(EditedFrom(s), customColor_);
  customColor_ = c.customColor;
  SetChecked(ids::kInOrderRadio, c.inOrder);
  SetChecked(ids::kShuffleRadio, c.shuffle);
  SetChecked(ids::kIntelliRadio, c.intelligent);
  SendMessageA(Item(ids::kSizeCombo), CB_SETCURSEL, static_cast<WPARAM>(c.sizeIndex), 0);
  SendMessageA(Item(ids::kQualityCombo), CB_SETCURSEL, static_cast<WPARAM>(c.qualityIndex), 0);
  SendMessageA(Item(ids::kColorCombo), CB_SETCURSEL, static_cast<WPARAM>(c.colorIndex), 0);
  SetWindowTextA(Item(ids::kDownloadEdit), c.downloadTimeText.c_str());
  SetChecked(ids::kMuteCheck, c.mute);
  SetChecked(ids::kMouseMoveCheck, c.mouseMove);
  SetChecked(ids::kMousePressCheck, c.mousePress);
  SetChecked(ids::kKeyboardCheck, c.keyboard);
  SetChecked(ids::kShowCursorCheck, c.showCursor);
  SetChecked(ids::kEscKeyCheck, c.escOnly);

  ShowCursorCheckClick();

  const bool poweredBy = config::PoweredByVisible(s.HideVantomiText, s.resell);
  ShowWindow(Item(ids::kPoweredByLabel), poweredBy ? SW_SHOW : SW_HIDE);
  ShowWindow(Item(ids::kBuilderSiteLabel), poweredBy ? SW_SHOW : SW_HIDE);

  if (s.NoUserSetting) {
    const config::PageTabs tabs =
        config::PageTabsFor(true, memo_ == nullptr || GetWindowTextLengthA(memo_) == 0);
    for (int i = 2; i >= 0; --i) {
      if (!tabs.visible[i]) SendMessageA(pageControl_, TCM_DELETEITEM, i, 0);
    }
    ShowPage(tabs.activePage);
  }

  if (tooltip_) SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, kHintPauseMs);

  // The header's author and web-site lines.
  const config::HeaderLabels header = config::HeaderFor(s.Author, s.Website, s.ScrEmail);
  HWND author = Item(ids::kAuthorLabel);
  HWND website = Item(ids::kWebsiteLabel);
  SetLabelText(website, header.websiteCaption);
  labels_[website].hint = header.websiteHint;
  AddHint(website, header.websiteHint);
  if (header.authorIsLink) {
    LabelInfo& info = labels_[author];
    info.font = kLinkFont;
    info.color = kWebsiteColor;
    info.hand = true;
    info.clickable = true;
    info.hint = header.authorHint;
    for (Placed& p : placed_) {
      if (p.hwnd == author) p.font = kLinkFont;
    }
    AddHint(author, header.authorHint);
  }
  if (header.authorMovesDown) {
    for (Placed& p : placed_) {
      if (p.hwnd == author) p.y = config::kWebsiteLabelTop;
    }
  }

  const bool webMovies = config::DownloadTimeVisible(s.FlashList);
  ShowWindow(Item(ids::kDownloadLabel), webMovies ? SW_SHOW : SW_HIDE);
  ShowWindow(Item(ids::kDownloadEdit), webMovies ? SW_SHOW : SW_HIDE);
  ShowWindow(Item(ids::kDownloadUpDown), webMovies ? SW_SHOW : SW_HIDE);

  // The banner.
  std::string bannerFile;
  const bool resolved = ResolveBannerImage(bannerFile);
  switch (config::BannerActionFor(resolved, s.Build_UseBanner)) {
    case config::BannerAction::KeepEmpty:
      break;
    case config::BannerAction::Hide:
      ShowWindow(banner_, SW_HIDE);
      break;
    case config::BannerAction::Load:
      if (!bannerPicture_.Load(bannerFile)) {
        ShowWindow(banner_, SW_HIDE);
        break;
      }
      if (s.Build_HideTitle) {
        SetWindowPos(banner_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      AddHint(banner_, s.Build_BannerTips);
      ShowWindow(banner_, SW_SHOW);
      bannerHand_ = !s.Build_BannerURL.empty();
      break;
  }

  // Sizes the labels to their texts and right-aligns the header lines.
  Layout();
}

void TDistributeConfigForm::ShowCursorCheckClick() {
  const bool enabled =
      config::ExitEventsEnabled(Checked(ids::kShowCursorCheck), Checked(ids::kEscKeyCheck));
  EnableWindow(Item(ids::kMouseMoveCheck), enabled);
  EnableWindow(Item(ids::kMousePressCheck), IsWindowEnabled(Item(ids::kMouseMoveCheck)));
  EnableWindow(Item(ids::kKeyboardCheck), IsWindowEnabled(Item(ids::kMouseMoveCheck)));
}

void TDistributeConfigForm::BtnOKClick() {
  const TSaverSetting before = SaverSetting;
  CopyEditedInto(config::SettingsFromControls(ReadControls()), SaverSetting);
  const TSaveResult result = SaveSettings();
  if (!result.ok) {
    // The user must learn that nothing was stored; the dialog stays open so
    // that the choices are not lost.
    SaverSetting = before;
    const std::string message = "The settings could not be saved to\n" + SettingsFileName + "\n\n" +
                                (result.reason.empty() ? std::string("Unknown error.") : result.reason);
    MessageBoxA(Handle(), message.c_str(), "Flash Saver Setting", MB_OK | MB_ICONWARNING);
    return;
  }
  Close();
}

void TDistributeConfigForm::Button1Click() { Close(); }

void TDistributeConfigForm::BannerImageClick() {
  if (config::BannerClickOpens(SaverSetting.Build_BannerURL)) OpenLink(SaverSetting.Build_BannerURL);
}

void TDistributeConfigForm::TextWebsiteClick(HWND label) {
  auto it = labels_.find(label);
  if (it != labels_.end()) OpenLink(it->second.hint);
}

void TDistributeConfigForm::LabelClicked(HWND label) {
  auto it = labels_.find(label);
  if (it != labels_.end() && it->second.clickable) TextWebsiteClick(label);
}

void TDistributeConfigForm::FlashColorCbPickCustom() {
  static COLORREF customColors[16] = {};
  CHOOSECOLORA choose = {};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = Handle();
  choose.rgbResult = customColor_;
  choose.lpCustColors = customColors;
  choose.Flags = CC_RGBINIT | CC_ANYCOLOR;
  if (ChooseColorA(&choose)) customColor_ = choose.rgbResult & 0xFFFFFF;
  InvalidateRect(Item(ids::kColorCombo), nullptr, TRUE);
}

// Form events.

void TDistributeConfigForm::OnShow() {
  HWND cancel = Item(ids::kCancelButton);
  SetFocus(cancel);
  lastFocus_ = cancel;
}

void TDistributeConfigForm::OnDestroy() {
  // The controls go with the window; what they drew with need not wait for
  // the form object.
  bannerBitmap_.Reset();
  fonts_.Clear();
}

LRESULT TDistributeConfigForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SHOWWINDOW:
      // Filled before it first appears, so that no empty dialog flashes up.
      if (wParam && !formShown_) {
        formShown_ = true;
        FormShow();
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      PaintBelow(Handle(), dc);
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
      } else if (lastFocus_ && IsWindow(lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case DM_GETDEFID:
      return MAKELRESULT(ids::kOkButton, DC_HASDEFID);
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      switch (id) {
        case ids::kOkButton:
          if (code == BN_CLICKED) BtnOKClick();
          return 0;
        case ids::kCancelButton:
          if (code == BN_CLICKED) Button1Click();
          return 0;
        case ids::kMouseMoveCheck:
        case ids::kMousePressCheck:
        case ids::kKeyboardCheck:
        case ids::kShowCursorCheck:
        case ids::kEscKeyCheck:
          if (code == BN_CLICKED) ShowCursorCheckClick();
          return 0;
        case ids::kColorCombo:
          // "Custom" asks for its colour once the choice is final: after the
          // list closes, or at once when the choice came from the keyboard.
          if (code == CBN_SELCHANGE) {
            customPickPending_ = SendMessageA(Item(ids::kColorCombo), CB_GETCURSEL, 0, 0) ==
                                 config::kCustomColorIndex;
            if (customPickPending_) PostMessageA(Handle(), kPickCustomColor, 0, 0);
          } else if (code == CBN_CLOSEUP && customPickPending_) {
            PostMessageA(Handle(), kPickCustomColor, 0, 0);
          }
          return 0;
        default:
          return 0;  // IDCANCEL from the Esc key included: Esc has no binding
      }
    }
    case kPickCustomColor: {
      HWND color = Item(ids::kColorCombo);
      if (customPickPending_ && !SendMessageA(color, CB_GETDROPPEDSTATE, 0, 0)) {
        customPickPending_ = false;
        if (SendMessageA(color, CB_GETCURSEL, 0, 0) == config::kCustomColorIndex) {
          FlashColorCbPickCustom();
        }
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == pageControl_ && header->code == TCN_SELCHANGE) {
        ShowSelectedTab();
        return 0;
      }
      break;
    }
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure->CtlType == ODT_COMBOBOX) {
        measure->itemHeight = static_cast<UINT>(Scale(15));
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlType != ODT_COMBOBOX || draw->CtlID != static_cast<UINT>(ids::kColorCombo)) break;
      DrawColorComboItem(*draw, customColor_, dpi_);
      return TRUE;
    }
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      fonts_.Create(dpi_, titleFace_);
      Layout();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      if (memo_) SendMessageA(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[kFormFont]), TRUE);
      return 0;
    }
    default:
      break;
  }
  return Form::HandleMessage(msg, wParam, lParam);
}

// Ctrl+Tab turns the pages, as in the system's property sheets.
bool TDistributeConfigForm::PreTranslateMessage(MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || !(GetKeyState(VK_CONTROL) & 0x8000)) {
    return false;
  }
  if (!IsChild(Handle(), msg.hwnd)) return false;
  SwitchPage((GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
  return true;
}

std::unique_ptr<ui::Form> CreateConfigForm() {
  auto form = std::make_unique<TDistributeConfigForm>();
  if (!form->Build()) return nullptr;
  return form;
}
