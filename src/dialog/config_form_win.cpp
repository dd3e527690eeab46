// The settings dialog: the controls of config_controls_win.h, created and
// laid out in 96-dpi design pixels scaled to the monitor the form is on.
// Every decision about what it shows and stores is made by config_model; the
// form copies those answers into and out of its controls and routes their
// messages. The header paints itself (config_header_win), the tabs turn the
// pages (config_pages_win).
#include "dialog/config_form_win.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <array>
#include <string>

#include "common/dpi_win.h"
#include "common/scoped_win.h"
#include "common/shell_win.h"
#include "common/windows_win.h"
#include "dialog/banner_source_win.h"
#include "dialog/color_combo_win.h"
#include "dialog/config_controls_win.h"
#include "dialog/config_fonts_win.h"
#include "dialog/config_header_win.h"
#include "dialog/config_ids.h"
#include "dialog/config_model.h"
#include "dialog/config_pages_win.h"
#include "dialog/header_windows_win.h"
#include "dialog/readme_win.h"
#include "settings/saver_settings.h"
#include "settings/settings_location.h"
#include "settings/settings_store_win.h"
#include "ui/application_win.h"

namespace {

namespace ids = config_ids;
using config_controls::ControlRow;
using config_controls::kControlCount;
using config_controls::kControls;
using config_controls::Page;
using config_controls::Sizing;

// The client area in design pixels.
constexpr int kClientWidth = 503;
constexpr int kClientHeight = 350;
constexpr int kHintPauseMs = 100;
constexpr UINT kPickCustomColor = WM_APP + 1;

class TDistributeConfigForm : public ui::Form, private HeaderWindowOwner {
 public:
  TDistributeConfigForm() = default;
  // Its windows hold pointers into it: they go first, while it is whole.
  ~TDistributeConfigForm() override;
  bool Build();
  bool PreTranslateMessage(MSG& msg) override;

 protected:
  void OnShow() override;
  void OnDestroy() override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // One row of the table as created.
  struct Control {
    const ControlRow* row = nullptr;
    HWND hwnd = nullptr;
    FontId font = kFormFont;  // the row's, until the author line becomes a link
    int top = 0;              // design pixels; the author line may move down
    LabelInfo label;          // the transparent labels' look, click and hint
  };

  // What the header's windows ask of the form.
  void PaintLabel(HWND label, HDC dc) override;
  void LabelClicked(HWND label) override;
  void PaintBanner(HDC dc) override { header_.PaintBanner(dc); }
  bool BannerHand() const override { return header_.Hand(); }
  void BannerClicked() override { BannerImageClick(); }

  // Creation and layout, from the table.
  void CreateControls();
  void Layout();
  void SizeAndCenter();
  void SetDpi(int dpi);
  int Scale(int designPixels) const { return ScaleDesignPixels(designPixels, dpi_); }
  Control* Find(HWND hwnd);
  HWND Item(int id) const;
  void AddHint(HWND control, const std::string& text);

  // The edited values, through the table's bindings.
  void ShowControls(const config::ControlState& state);
  config::ControlState ReadControls() const;

  // Event handlers.
  void FormShow();
  void ShowCursorCheckClick();
  void BtnOKClick();
  void Button1Click();
  void BannerImageClick();
  void TextWebsiteClick(HWND label);
  void FlashColorCbPickCustom();

  // The form.
  int dpi_ = kDesignDpi;
  std::string titleFace_;
  ConfigFonts fonts_;
  std::array<Control, kControlCount> controls_;
  HWND tooltip_ = nullptr;
  bool formShown_ = false;
  HWND lastFocus_ = nullptr;

  // The header, and the pages with the read-me on the last.
  ConfigHeader header_;
  ConfigPages pages_;
  HWND memo_ = nullptr;

  // Page "Options": the colour that "Custom" stands for.
  struct CustomColor {
    uint32_t color = 0;
    bool pickPending = false;
  } custom_;
};

// Creation and layout.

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

// The read-me box: the newest rich edit of the system folder, else the
// older one, else a plain edit box.
const char* RichEditClass() {
  if (LoadSystemLibrary("Msftedit.dll")) return config_controls::kRichEdit;
  if (LoadSystemLibrary("riched20.dll")) return RICHEDIT_CLASSA;
  return WC_EDITA;
}

void TDistributeConfigForm::CreateControls() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int i = 0; i < kControlCount; ++i) {
    const ControlRow& row = kControls[i];
    HWND parent = row.page == Page::kForm ? Handle() : pages_.Page(row.page);
    const char* windowClass = row.windowClass == config_controls::kRichEdit ? RichEditClass()
                                                                             : row.windowClass;
    Control& control = controls_[i];
    control.row = &row;
    control.font = row.font;
    control.top = config_controls::PlaceOnPage(row).y;
    control.hwnd = CreateWindowExA(row.exStyle, windowClass, row.caption, WS_CHILD | row.style, 0, 0, 0,
                                   0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                                   instance, nullptr);
    if (row.windowClass == config_controls::kLabel) {
      control.label.form = this;
      control.label.color = row.look.color;
      control.label.hand = row.look.link;
      control.label.clickable = row.look.link;
      if (row.hint) control.label.hint = row.hint;
      SetWindowLongPtrA(control.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control.label));
    } else if (row.windowClass == config_controls::kImage) {
      header_.Attach(Handle(), control.hwnd);
      SetWindowLongPtrA(control.hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(static_cast<HeaderWindowOwner*>(this)));
    } else if (row.windowClass == config_controls::kRichEdit) {
      memo_ = control.hwnd;
    }
    if (row.id == ids::kPageControl) pages_.Create(control.hwnd, Handle());
    if (row.setup && control.hwnd) row.setup(control.hwnd);
  }

  // Hints: one tooltip for the whole form.
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, instance, nullptr);
  for (const Control& control : controls_) {
    if (control.row->hint) AddHint(control.hwnd, control.row->hint);
  }
  pages_.Show(0);
}

void TDistributeConfigForm::Layout() {
  const win::ScopedWindowDc dc(Handle());
  for (Control& control : controls_) {
    if (!control.hwnd) continue;
    const ControlRow& row = *control.row;
    const config_controls::Place place = config_controls::PlaceOnPage(row);
    HFONT font = fonts_[control.font];
    SendMessageA(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int width = Scale(place.w);
    int height = Scale(place.h);
    switch (row.sizing) {
      case Sizing::kText:
      case Sizing::kCheck:
      case Sizing::kRightText: {
        const win::ScopedSelection selected(dc.Get(), font);
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc.Get(), &metrics);
        const std::string text = WindowTextOf(control.hwnd);
        RECT extent = {0, 0, 0, 0};
        if (!text.empty()) {
          // The header's labels show their text as written; captions of the
          // design use "&" as the underline marker.
          const UINT prefix = row.windowClass == config_controls::kLabel ? DT_NOPREFIX : 0u;
          DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent,
                    DT_CALCRECT | DT_SINGLELINE | prefix);
        }
        width = extent.right;
        height = metrics.tmHeight;
        if (row.sizing == Sizing::kCheck) {
          width += Scale(config_controls::kCheckMarkWidth) + Scale(config_controls::kCheckMarkGap);
          height = std::max(Scale(17), height + Scale(4));
        }
        break;
      }
      case Sizing::kDropList:
        height = Scale(200);
        break;
      case Sizing::kFixed:
      case Sizing::kFillPage:
        break;
    }
    int x = Scale(place.x);
    if (row.sizing == Sizing::kRightText) x = Scale(config::kHeaderRightEdge) - width;
    SetWindowPos(control.hwnd, nullptr, x, Scale(control.top), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  const SIZE page = pages_.Layout();
  for (const Control& control : controls_) {
    if (control.row->sizing != Sizing::kFillPage || !control.hwnd) continue;
    SetWindowPos(control.hwnd, nullptr, 0, 0, page.cx, page.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The owner-drawn colour box matches the other drop-down lists, with room
  // for its swatch and a pixel above and below it, whatever the font.
  HWND size = Item(ids::kSizeCombo);
  HWND color = Item(ids::kColorCombo);
  if (size && color) {
    const LRESULT least = ColorComboItemHeight(dpi_);
    const LRESULT field = SendMessageA(size, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const LRESULT item = SendMessageA(size, CB_GETITEMHEIGHT, 0, 0);
    SendMessageA(color, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field > least ? field : least);
    SendMessageA(color, CB_SETITEMHEIGHT, 0, item > least ? item : least);
  }
  if (tooltip_) SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(460));
  header_.Render(dpi_);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TDistributeConfigForm::SetDpi(int dpi) {
  dpi_ = dpi;
  fonts_.Create(dpi_, titleFace_);
  Layout();
}

void TDistributeConfigForm::SizeAndCenter() {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE));
  // Centred on the primary screen, where the system's own dialogs open.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  auto place = [&] {
    const RECT frame =
        WindowRectForClient(Scale(kClientWidth), Scale(kClientHeight), style, exStyle, dpi_);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(Handle(), nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place();
  // The frame may have put the window on a monitor of another density.
  const int dpi = WindowDpi(Handle());
  if (dpi != dpi_) {
    SetDpi(dpi);
    place();
  }
}

TDistributeConfigForm::Control* TDistributeConfigForm::Find(HWND hwnd) {
  for (Control& control : controls_) {
    if (control.hwnd == hwnd) return &control;
  }
  return nullptr;
}

HWND TDistributeConfigForm::Item(int id) const {
  for (const Control& control : controls_) {
    if (control.row->id == id) return control.hwnd;
  }
  return nullptr;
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

// The edited values.

void TDistributeConfigForm::ShowControls(const config::ControlState& state) {
  custom_.color = state.customColor;
  for (const Control& control : controls_) {
    const config_controls::Binding& value = control.row->value;
    if (value.checked) {
      SendMessageA(control.hwnd, BM_SETCHECK, state.*value.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (value.selection) {
      SendMessageA(control.hwnd, CB_SETCURSEL, static_cast<WPARAM>(state.*value.selection), 0);
    } else if (value.text) {
      SetWindowTextA(control.hwnd, (state.*value.text).c_str());
    }
  }
}

config::ControlState TDistributeConfigForm::ReadControls() const {
  config::ControlState state;
  state.customColor = custom_.color;
  for (const Control& control : controls_) {
    const config_controls::Binding& value = control.row->value;
    if (value.checked) {
      state.*value.checked = SendMessageA(control.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    } else if (value.selection) {
      state.*value.selection = static_cast<int>(SendMessageA(control.hwnd, CB_GETCURSEL, 0, 0));
    } else if (value.text) {
      state.*value.text = WindowTextOf(control.hwnd);
    }
  }
  return state;
}

// Ctrl+Tab turns the pages, as in the system's property sheets.
bool TDistributeConfigForm::PreTranslateMessage(MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || !(GetKeyState(VK_CONTROL) & 0x8000)) {
    return false;
  }
  if (!IsChild(Handle(), msg.hwnd)) return false;
  pages_.Switch((GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
  return true;
}

void TDistributeConfigForm::PaintLabel(HWND label, HDC dc) {
  const Control* control = Find(label);
  if (!control) {
    header_.PaintBelow(label, dc);
    return;
  }
  header_.PaintLabel(label, dc, fonts_[control->font], control->label.color);
}

// Event handlers.

void TDistributeConfigForm::FormShow() {
  const TSaverSetting& s = SaverSetting;
  pages_.Show(0);
  HWND author = Item(ids::kAuthorLabel);
  HWND website = Item(ids::kWebsiteLabel);
  SetWindowTextA(author, s.Author.c_str());
  SetWindowTextA(website, s.Website.c_str());
  SetWindowTextA(Handle(), ("Flash Saver Setting - " + s.ScrName).c_str());
  SetWindowTextA(Item(ids::kTitleLabel), s.ScrName.c_str());

  // A read-me that cannot be read leaves the page empty; the dialog still opens.
  LoadReadme(memo_, InstallFolder + "readme.txt");
  if (memo_) {
    SendMessageA(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[kFormFont]), TRUE);
  }

  ShowControls(config::ControlsFromSettings(s, custom_.color));
  ShowCursorCheckClick();

  const bool poweredBy = config::PoweredByVisible(s.HideVantomiText, s.resell);
  ShowWindow(Item(ids::kPoweredByLabel), poweredBy ? SW_SHOW : SW_HIDE);
  ShowWindow(Item(ids::kBuilderSiteLabel), poweredBy ? SW_SHOW : SW_HIDE);

  if (s.NoUserSetting) {
    const config::PageTabs tabs =
        config::PageTabsFor(true, memo_ == nullptr || GetWindowTextLengthA(memo_) == 0);
    pages_.RemoveTabs(tabs);
    pages_.Show(tabs.activePage);
  }

  if (tooltip_) SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, kHintPauseMs);

  // The header's author and web-site lines.
  const config::HeaderLabels header = config::HeaderFor(s.Author, s.Website, s.ScrEmail);
  SetWindowTextA(website, header.websiteCaption.c_str());
  Find(website)->label.hint = header.websiteHint;
  AddHint(website, header.websiteHint);
  Control* authorLine = Find(author);
  if (header.authorIsLink) {
    const Control* websiteLine = Find(website);
    authorLine->font = websiteLine->font;
    authorLine->label = websiteLine->label;
    authorLine->label.hint = header.authorHint;
    AddHint(author, header.authorHint);
  }
  if (header.authorMovesDown) authorLine->top = config::kWebsiteLabelTop;

  const bool webMovies = config::DownloadTimeVisible(s.FlashList);
  for (int id : {ids::kDownloadLabel, ids::kDownloadEdit, ids::kDownloadUpDown}) {
    ShowWindow(Item(id), webMovies ? SW_SHOW : SW_HIDE);
  }

  // The banner.
  std::string bannerFile;
  const bool resolved = ResolveBannerImage(bannerFile);
  HWND banner = header_.Banner();
  switch (config::BannerActionFor(resolved, s.Build_UseBanner)) {
    case config::BannerAction::KeepEmpty:
      break;
    case config::BannerAction::Hide:
      ShowWindow(banner, SW_HIDE);
      break;
    case config::BannerAction::Load:
      if (!header_.LoadPicture(bannerFile)) {
        ShowWindow(banner, SW_HIDE);
        break;
      }
      if (s.Build_HideTitle) {
        SetWindowPos(banner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      AddHint(banner, s.Build_BannerTips);
      ShowWindow(banner, SW_SHOW);
      header_.SetHand(!s.Build_BannerURL.empty());
      break;
  }

  // Sizes the labels to their texts and right-aligns the header lines.
  Layout();
}

void TDistributeConfigForm::ShowCursorCheckClick() {
  auto checked = [&](int id) { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
  HWND mouseMove = Item(ids::kMouseMoveCheck);
  EnableWindow(mouseMove,
               config::ExitEventsEnabled(checked(ids::kShowCursorCheck), checked(ids::kEscKeyCheck)));
  EnableWindow(Item(ids::kMousePressCheck), IsWindowEnabled(mouseMove));
  EnableWindow(Item(ids::kKeyboardCheck), IsWindowEnabled(mouseMove));
}

void TDistributeConfigForm::BtnOKClick() {
  const TSaverSetting before = SaverSetting;
  config::StoreControls(ReadControls(), SaverSetting);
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
  if (const Control* control = Find(label)) OpenLink(control->label.hint);
}

void TDistributeConfigForm::LabelClicked(HWND label) {
  const Control* control = Find(label);
  if (control && control->label.clickable) TextWebsiteClick(label);
}

void TDistributeConfigForm::FlashColorCbPickCustom() {
  static COLORREF customColors[16] = {};
  CHOOSECOLORA choose = {};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = Handle();
  choose.rgbResult = custom_.color;
  choose.lpCustColors = customColors;
  choose.Flags = CC_RGBINIT | CC_ANYCOLOR;
  if (ChooseColorA(&choose)) custom_.color = choose.rgbResult & 0xFFFFFF;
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
  header_.Release();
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
      header_.PaintBelow(Handle(), dc);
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
            custom_.pickPending = SendMessageA(Item(ids::kColorCombo), CB_GETCURSEL, 0, 0) ==
                                  config::kCustomColorIndex;
            if (custom_.pickPending) PostMessageA(Handle(), kPickCustomColor, 0, 0);
          } else if (code == CBN_CLOSEUP && custom_.pickPending) {
            PostMessageA(Handle(), kPickCustomColor, 0, 0);
          }
          return 0;
        default:
          return 0;  // IDCANCEL from the Esc key included: Esc has no binding
      }
    }
    case kPickCustomColor: {
      HWND color = Item(ids::kColorCombo);
      if (custom_.pickPending && !SendMessageA(color, CB_GETDROPPEDSTATE, 0, 0)) {
        custom_.pickPending = false;
        if (SendMessageA(color, CB_GETCURSEL, 0, 0) == config::kCustomColorIndex) {
          FlashColorCbPickCustom();
        }
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == pages_.Tabs() && header->code == TCN_SELCHANGE) {
        pages_.ShowSelected();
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
      DrawColorComboItem(*draw, custom_.color, dpi_);
      return TRUE;
    }
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetDpi(HIWORD(wParam));
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      if (memo_) {
        SendMessageA(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[kFormFont]), TRUE);
      }
      return 0;
    }
    default:
      break;
  }
  return Form::HandleMessage(msg, wParam, lParam);
}

}  // namespace

std::unique_ptr<ui::Form> CreateConfigForm() {
  auto form = std::make_unique<TDistributeConfigForm>();
  if (!form->Build()) return nullptr;
  return form;
}
