// The settings dialog: a form laid out in 96-dpi design pixels and scaled to
// the monitor it is on. Every decision about what it shows and stores is made
// by config_model; this file creates the controls, copies values in and out,
// and paints the header (frame, banner and the transparent labels over it).
#include "dialog/config_form_win.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/builder_site.h"
#include "common/picture_win.h"
#include "common/shell_win.h"
#include "common/text.h"
#include "common/windows_win.h"
#include "dialog/banner_source_win.h"
#include "dialog/config_ids.h"
#include "dialog/config_model.h"
#include "settings/saver_settings.h"
#include "settings/settings_location.h"
#include "settings/settings_store_win.h"
#include "ui/application_win.h"

namespace {

namespace ids = config_ids;

constexpr int kClientWidth = 503;
constexpr int kClientHeight = 350;
constexpr COLORREF kShapeColor = RGB(64, 128, 128);
constexpr COLORREF kWebsiteColor = RGB(55, 55, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr int kHintPauseMs = 100;
constexpr UINT kPickCustomColor = WM_APP + 1;

// ---------------------------------------------------------------------------
// DPI: the exe declares per-monitor awareness; older systems only know the
// screen's one setting.

template <typename Fn>
Fn User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

int ScreenDpi() {
  HDC dc = GetDC(nullptr);
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : config::kDesignDpi;
}

int WindowDpi(HWND hwnd) {
  using Fn = UINT(WINAPI*)(HWND);
  static const Fn getDpiForWindow = User32Function<Fn>("GetDpiForWindow");
  if (getDpiForWindow && hwnd) {
    const UINT dpi = getDpiForWindow(hwnd);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

RECT WindowRectForClient(int width, int height, DWORD style, DWORD exStyle, int dpi) {
  using Fn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const Fn adjustForDpi = User32Function<Fn>("AdjustWindowRectExForDpi");
  RECT rect = {0, 0, width, height};
  if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
  return rect;
}

// Whether the system has the face itself, not a stand-in chosen for it.
bool FontFaceExists(const char* face) {
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, face);
  HDC dc = GetDC(nullptr);
  char actual[LF_FACESIZE] = {};
  if (dc && font) {
    HGDIOBJ old = SelectObject(dc, font);
    GetTextFaceA(dc, LF_FACESIZE, actual);
    SelectObject(dc, old);
  }
  if (dc) ReleaseDC(nullptr, dc);
  if (font) DeleteObject(font);
  return lstrcmpiA(actual, face) == 0;
}

// The face the system uses for its dialogs, for machines without the
// designed one.
std::string SystemDialogFace() {
  NONCLIENTMETRICSA metrics = {};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) &&
      metrics.lfMessageFont.lfFaceName[0]) {
    return metrics.lfMessageFont.lfFaceName;
  }
  return "Tahoma";
}

// The designed face is a bitmap font drawn for 96 dpi; at other densities its
// outline twin keeps the same shapes at every size.
std::string FormFaceFor(int dpi) {
  if (dpi != config::kDesignDpi && FontFaceExists("Microsoft Sans Serif")) {
    return "Microsoft Sans Serif";
  }
  if (FontFaceExists("MS Sans Serif")) return "MS Sans Serif";
  return SystemDialogFace();
}

std::string WindowTextOf(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  const int got = GetWindowTextA(hwnd, &text[0], length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// The whole file, or nothing when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof(buffer), &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  if (!ok) bytes.clear();
  return ok;
}

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// ---------------------------------------------------------------------------

enum FontId { kFormFont, kTitleFont, kLinkFont, kGreyLinkFont, kFontCount };

// A transparent label of the form: drawn over whatever lies beneath it.
struct LabelInfo {
  class TDistributeConfigForm* form = nullptr;
  FontId font = kFormFont;
  COLORREF color = CLR_INVALID;  // CLR_INVALID: the window text colour
  bool hand = false;
  bool clickable = false;
  std::string hint;
};

// A control placed in design pixels relative to its parent.
struct Placed {
  HWND hwnd = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  enum Sizing { kFixed, kLabel, kCheck, kCombo } sizing = kFixed;
  FontId font = kFormFont;
  bool rightAligned = false;  // x is the right edge
};

class TDistributeConfigForm : public ui::Form {
 public:
  bool Build();

  void PaintBelow(HWND child, HDC dc);
  void PaintLabel(HWND label, HDC dc);
  void PaintBanner(HDC dc);
  HFONT Font(FontId id) const { return fonts_[id]; }
  void LabelClicked(HWND label);
  void BannerClicked() { BannerImageClick(); }
  bool BannerHand() const { return bannerHand_; }
  HWND PageControl() const { return pageControl_; }
  void SwitchPage(int step);
  void ShowSelectedTab();

 protected:
  void OnShow() override;
  void OnDestroy() override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND AddControl(HWND parent, const char* windowClass, const char* text, DWORD style, int id,
                  int x, int y, int w, int h, Placed::Sizing sizing, DWORD exStyle = 0,
                  FontId font = kFormFont);
  HWND AddLabel(int id, const char* text, int x, int y, FontId font, COLORREF color);
  HWND AddPage(int id);
  void CreateControls();
  void CreateFonts();
  void DestroyFonts();
  void Layout();
  void SizeAndCenter();
  int Scale(int designPixels) const { return MulDiv(designPixels, dpi_, config::kDesignDpi); }
  HWND Item(int id) const;
  void AddHint(HWND control, const std::string& text);
  void ShowPage(int page);
  void SetLabelText(HWND label, const std::string& text);
  void RenderBanner();

  // Event handlers.
  void FormShow();
  void ShowCursorCheckClick();
  void _BtnOKClick();
  void Button1Click();
  void BannerImageClick();
  void _TextWebsiteClick(HWND label);
  void FlashColorCbPickCustom();

  config::ControlState ReadControls() const;
  bool Checked(int id) const;
  void SetChecked(int id, bool checked);

  int dpi_ = config::kDesignDpi;
  std::string formFace_;
  std::string titleFace_;
  HFONT fonts_[kFontCount] = {};
  std::vector<Placed> placed_;
  std::map<HWND, LabelInfo> labels_;
  HWND pageControl_ = nullptr;
  HWND pages_[3] = {};
  int activePage_ = 0;
  HWND memo_ = nullptr;
  HWND tooltip_ = nullptr;
  HWND banner_ = nullptr;
  bool bannerHand_ = false;
  Picture bannerPicture_;
  HBITMAP bannerBitmap_ = nullptr;  // the picture stretched to the banner's size
  uint32_t customColor_ = 0;
  bool customPickPending_ = false;
  bool formShown_ = false;
  HWND lastFocus_ = nullptr;
};

LabelInfo* LabelOf(HWND hwnd) {
  return reinterpret_cast<LabelInfo*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LabelInfo* info = LabelOf(hwnd);
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (info && info->form) info->form->PaintLabel(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_SETCURSOR:
      if (info && info->hand && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      RECT client;
      GetClientRect(hwnd, &client);
      const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (PtInRect(&client, at) && info && info->form) info->form->LabelClicked(hwnd);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ImageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<TDistributeConfigForm*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (form) form->PaintBanner(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      if (form && form->BannerHand() && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      RECT client;
      GetClientRect(hwnd, &client);
      const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (PtInRect(&client, at) && form) form->BannerClicked();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A page passes what its controls report on to the form, which handles
// everything in one place.
LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND form = reinterpret_cast<HWND>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      if (form) return SendMessageA(form, msg, wParam, lParam);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterChildClass(const char* name, WNDPROC proc, HBRUSH background) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing = {sizeof(existing)};
  if (GetClassInfoExA(instance, name, &existing)) return;
  WNDCLASSEXA wc = {sizeof(wc)};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

// ---------------------------------------------------------------------------

bool TDistributeConfigForm::Build() {
  RegisterChildClass(ids::kLabelClass, LabelProc, nullptr);
  RegisterChildClass(ids::kImageClass, ImageProc, nullptr);
  RegisterChildClass(ids::kPageClass, PageProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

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
  CreateFonts();
  CreateControls();
  Layout();
  SizeAndCenter();
  ui::Application::Instance().AddDialogWindow(Handle());
  return true;
}

void TDistributeConfigForm::CreateFonts() {
  DestroyFonts();
  formFace_ = FormFaceFor(dpi_);
  auto make = [&](const std::string& face, int height, bool underline) {
    return CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  };
  // A stand-in face may run wider than the designed one, whose places leave
  // no room to spare: it gets the largest size at which the widest caption
  // of a fixed place fits the room the design gives it.
  int formHeight = Scale(11);
  if (!EqualsNoCase(formFace_, "MS Sans Serif") && !EqualsNoCase(formFace_, "Microsoft Sans Serif")) {
    HDC dc = GetDC(nullptr);
    const char reference[] = "Background Color:";
    const int room = Scale(92);
    while (dc && formHeight > Scale(8)) {
      HFONT trial = make(formFace_, formHeight, false);
      HGDIOBJ old = SelectObject(dc, trial);
      SIZE extent = {};
      GetTextExtentPoint32A(dc, reference, static_cast<int>(sizeof(reference) - 1), &extent);
      SelectObject(dc, old);
      DeleteObject(trial);
      if (extent.cx <= room) break;
      --formHeight;
    }
    if (dc) ReleaseDC(nullptr, dc);
  }
  const int linkHeight = MulDiv(formHeight, 12, 11);
  fonts_[kFormFont] = make(formFace_, formHeight, false);
  fonts_[kTitleFont] = make(titleFace_.empty() ? formFace_ : titleFace_, Scale(19), false);
  fonts_[kLinkFont] = make(formFace_, linkHeight, true);
  fonts_[kGreyLinkFont] = make(formFace_, linkHeight, true);
}

void TDistributeConfigForm::DestroyFonts() {
  for (HFONT& font : fonts_) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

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
  SetWindowLongPtrA(banner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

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
  HWND builder = AddLabel(ids::kBuilderSiteLabel, kBuilderWebHost, 95, 322, kGreyLinkFont, kGrey);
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

void TDistributeConfigForm::Layout() {
  HDC dc = GetDC(Handle());
  for (Placed& p : placed_) {
    if (!p.hwnd) continue;
    HFONT font = fonts_[p.font];
    SendMessageA(p.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    int width = Scale(p.w);
    int height = Scale(p.h);
    if (p.sizing == Placed::kLabel || p.sizing == Placed::kCheck) {
      HGDIOBJ old = SelectObject(dc, font);
      TEXTMETRICA metrics = {};
      GetTextMetricsA(dc, &metrics);
      const std::string text = WindowTextOf(p.hwnd);
      RECT extent = {0, 0, 0, 0};
      if (!text.empty()) {
        // Header labels show their text as written; captions of the design
        // use "&" as the underline marker.
        const UINT prefix =
            labels_.count(p.hwnd) ? DT_NOPREFIX : static_cast<UINT>(0);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &extent,
                  DT_CALCRECT | DT_SINGLELINE | prefix);
      }
      SelectObject(dc, old);
      width = extent.right;
      height = metrics.tmHeight;
      if (p.sizing == Placed::kCheck) {
        width += Scale(13) + Scale(6);
        height = std::max(Scale(17), height + Scale(4));
      }
    } else if (p.sizing == Placed::kCombo) {
      height = Scale(200);
    }
    int x = Scale(p.x);
    if (p.rightAligned) x = Scale(config::kHeaderRightEdge) - width;
    SetWindowPos(p.hwnd, nullptr, x, Scale(p.y), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ReleaseDC(Handle(), dc);

  // The pages fill the tab control's display area; the read-me fills its page.
  RECT display;
  GetClientRect(pageControl_, &display);
  SendMessageA(pageControl_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (HWND page : pages_) {
    SetWindowPos(page, nullptr, display.left, display.top, display.right - display.left,
                 display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (memo_) {
    SetWindowPos(memo_, nullptr, 0, 0, display.right - display.left, display.bottom - display.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The owner-drawn colour box matches the other drop-down lists.
  HWND size = Item(ids::kSizeCombo);
  HWND color = Item(ids::kColorCombo);
  if (size && color) {
    const LRESULT field = SendMessageA(size, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const LRESULT item = SendMessageA(size, CB_GETITEMHEIGHT, 0, 0);
    if (field > 0) SendMessageA(color, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    if (item > 0) SendMessageA(color, CB_SETITEMHEIGHT, 0, item);
  }
  if (tooltip_) SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(460));
  RenderBanner();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TDistributeConfigForm::SizeAndCenter() {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE));
  const RECT frame =
      WindowRectForClient(Scale(kClientWidth), Scale(kClientHeight), style, exStyle, dpi_);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred on the primary screen, where the system's own dialogs open.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  SetWindowPos(Handle(), nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width,
               height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame may have put the window on a monitor of another density.
  const int dpi = WindowDpi(Handle());
  if (dpi != dpi_) {
    dpi_ = dpi;
    CreateFonts();
    Layout();
    const RECT scaled =
        WindowRectForClient(Scale(kClientWidth), Scale(kClientHeight), style, exStyle, dpi_);
    SetWindowPos(Handle(), nullptr, (screenWidth - (scaled.right - scaled.left)) / 2,
                 (screenHeight - (scaled.bottom - scaled.top)) / 2, scaled.right - scaled.left,
                 scaled.bottom - scaled.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TDistributeConfigForm::ShowPage(int page) {
  activePage_ = page;
  for (int i = 0; i < 3; ++i) ShowWindow(pages_[i], i == page ? SW_SHOW : SW_HIDE);
  const int count = static_cast<int>(SendMessageA(pageControl_, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    SendMessageA(pageControl_, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
    if (item.lParam == page) {
      SendMessageA(pageControl_, TCM_SETCURSEL, i, 0);
      return;
    }
  }
}

void TDistributeConfigForm::SwitchPage(int step) {
  const int count = static_cast<int>(SendMessageA(pageControl_, TCM_GETITEMCOUNT, 0, 0));
  if (count < 2) return;
  const int current = static_cast<int>(SendMessageA(pageControl_, TCM_GETCURSEL, 0, 0));
  const int next = ((current < 0 ? 0 : current) + step + count) % count;
  TCITEMA item = {};
  item.mask = TCIF_PARAM;
  SendMessageA(pageControl_, TCM_GETITEMA, next, reinterpret_cast<LPARAM>(&item));
  ShowPage(static_cast<int>(item.lParam));
}

void TDistributeConfigForm::ShowSelectedTab() {
  const int current = static_cast<int>(SendMessageA(pageControl_, TCM_GETCURSEL, 0, 0));
  TCITEMA item = {};
  item.mask = TCIF_PARAM;
  if (current >= 0 && SendMessageA(pageControl_, TCM_GETITEMA, current, reinterpret_cast<LPARAM>(&item))) {
    ShowPage(static_cast<int>(item.lParam));
  }
}

void TDistributeConfigForm::SetLabelText(HWND label, const std::string& text) {
  SetWindowTextA(label, text.c_str());
}

// ---------------------------------------------------------------------------
// Painting of the header.

void TDistributeConfigForm::PaintBelow(HWND child, HDC dc) {
  RECT client;
  GetClientRect(child, &client);
  POINT origin = {0, 0};
  MapWindowPoints(child, Handle(), &origin, 1);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));

  // Shape1, the frame of the header.
  RECT shape = {Scale(18) - origin.x, Scale(14) - origin.y, Scale(18 + 468) - origin.x,
                Scale(14 + 60) - origin.y};
  HPEN pen = CreatePen(PS_SOLID, std::max(1, Scale(1)), kShapeColor);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, shape.left, shape.top, shape.right, shape.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);

  // The banner's picture, where a label lies above it.
  if (child != banner_ && bannerBitmap_ && IsWindowVisible(banner_)) {
    RECT bannerRect;
    GetWindowRect(banner_, &bannerRect);
    MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&bannerRect), 2);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bannerBitmap_);
    BitBlt(dc, bannerRect.left, bannerRect.top, bannerRect.right - bannerRect.left,
           bannerRect.bottom - bannerRect.top, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
}

void TDistributeConfigForm::PaintLabel(HWND label, HDC dc) {
  PaintBelow(label, dc);
  auto it = labels_.find(label);
  if (it == labels_.end()) return;
  const LabelInfo& info = it->second;
  const std::string text = WindowTextOf(label);
  RECT client;
  GetClientRect(label, &client);
  HGDIOBJ old = SelectObject(dc, fonts_[info.font]);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, info.color == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : info.color);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client,
            DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT);
  SelectObject(dc, old);
}

void TDistributeConfigForm::RenderBanner() {
  if (bannerBitmap_) DeleteObject(bannerBitmap_);
  bannerBitmap_ = nullptr;
  if (bannerPicture_.Empty() || !banner_) return;
  RECT client;
  GetClientRect(banner_, &client);
  HDC screen = GetDC(banner_);
  bannerBitmap_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bannerBitmap_);
  // Transparent parts of icons and GIF pictures show the header beneath.
  PaintBelow(banner_, memory);
  bannerPicture_.Draw(memory, client);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(banner_, screen);
}

void TDistributeConfigForm::PaintBanner(HDC dc) {
  if (!bannerBitmap_) {
    PaintBelow(banner_, dc);
    return;
  }
  RECT client;
  GetClientRect(banner_, &client);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bannerBitmap_);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// ---------------------------------------------------------------------------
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

config::EditedSettings EditedFrom(const TSaverSetting& s) {
  config::EditedSettings e;
  e.MouseMove = s.MouseMove;
  e.MousePress = s.MousePress;
  e.KeyboardPress = s.KeyboardPress;
  e.ShowCursor = s.ShowCursor;
  e.OnlyEscKeyExit = s.OnlyEscKeyExit;
  e.FlashSequence = s.FlashSequence;
  e.FlashSize = s.FlashSize;
  e.FlashQuality = s.FlashQuality;
  e.FlashColor = static_cast<uint32_t>(s.FlashColor);
  e.FlashDownloadTime = s.FlashDownloadTime;
  e.FlashMute = s.FlashMute;
  return e;
}

void CopyEditedInto(const config::EditedSettings& e, TSaverSetting& s) {
  s.MouseMove = e.MouseMove;
  s.MousePress = e.MousePress;
  s.KeyboardPress = e.KeyboardPress;
  s.ShowCursor = e.ShowCursor;
  s.OnlyEscKeyExit = e.OnlyEscKeyExit;
  s.FlashSequence = e.FlashSequence;
  s.FlashSize = e.FlashSize;
  s.FlashQuality = e.FlashQuality;
  s.FlashColor = static_cast<int32_t>(e.FlashColor);
  s.FlashDownloadTime = e.FlashDownloadTime;
  s.FlashMute = e.FlashMute;
}

// Streams the read-me into the rich edit as plain text in the ANSI code page.
struct StreamSource {
  const std::string* bytes;
  size_t offset;
};

DWORD CALLBACK StreamFromString(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const size_t left = source->bytes->size() - source->offset;
  const size_t count = std::min(left, static_cast<size_t>(wanted > 0 ? wanted : 0));
  memcpy(buffer, source->bytes->data() + source->offset, count);
  source->offset += count;
  *given = static_cast<LONG>(count);
  return 0;
}

// ---------------------------------------------------------------------------
// Event handlers.

void TDistributeConfigForm::FormShow() {
  const TSaverSetting& s = SaverSetting;
  ShowPage(0);
  SetLabelText(Item(ids::kAuthorLabel), s.Author);
  SetLabelText(Item(ids::kWebsiteLabel), s.Website);
  SetWindowTextA(Handle(), ("Flash Saver Setting - " + s.ScrName).c_str());
  SetLabelText(Item(ids::kTitleLabel), s.ScrName);

  // A read-me that cannot be read leaves the page empty; the dialog still opens.
  const std::string readmePath = InstallFolder + "readme.txt";
  if (memo_ && IsExistingFile(readmePath)) {
    std::string text;
    if (ReadWholeFile(readmePath, text) && !text.empty()) {
      StreamSource source = {&text, 0};
      EDITSTREAM stream = {};
      stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
      stream.pfnCallback = StreamFromString;
      SendMessageA(memo_, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
    }
  }
  if (memo_) SendMessageA(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[kFormFont]), TRUE);

  const int colorBefore = static_cast<int>(SendMessageA(Item(ids::kColorCombo), CB_GETCURSEL, 0, 0));
  const config::ControlState c = config::ControlsFromSettings(EditedFrom(s), colorBefore, customColor_);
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

void TDistributeConfigForm::_BtnOKClick() {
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

void TDistributeConfigForm::_TextWebsiteClick(HWND label) {
  auto it = labels_.find(label);
  if (it != labels_.end()) OpenLink(it->second.hint);
}

void TDistributeConfigForm::LabelClicked(HWND label) {
  auto it = labels_.find(label);
  if (it != labels_.end() && it->second.clickable) _TextWebsiteClick(label);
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

// ---------------------------------------------------------------------------

void TDistributeConfigForm::OnShow() {
  HWND cancel = Item(ids::kCancelButton);
  SetFocus(cancel);
  lastFocus_ = cancel;
}

void TDistributeConfigForm::OnDestroy() {
  ui::Application::Instance().RemoveDialogWindow(Handle());
  if (bannerBitmap_) DeleteObject(bannerBitmap_);
  bannerBitmap_ = nullptr;
  DestroyFonts();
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
          if (code == BN_CLICKED) _BtnOKClick();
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
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlType != ODT_COMBOBOX || draw->CtlID != static_cast<UINT>(ids::kColorCombo)) break;
      HDC dc = draw->hDC;
      const bool selected = (draw->itemState & ODS_SELECTED) != 0;
      FillRect(dc, &draw->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      if (draw->itemID != static_cast<UINT>(-1)) {
        const int index = static_cast<int>(draw->itemID);
        const int swatch = Scale(12);
        const int top = (draw->rcItem.top + draw->rcItem.bottom - swatch) / 2;
        RECT box = {draw->rcItem.left + Scale(2), top, draw->rcItem.left + Scale(2) + swatch,
                    top + swatch};
        HBRUSH fill = CreateSolidBrush(config::ColorOfEntry(index, customColor_));
        FillRect(dc, &box, fill);
        DeleteObject(fill);
        FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        char name[64] = {};
        if (index >= 0 && index < config::kColorEntryCount) {
          lstrcpynA(name, config::kColorEntries[index].name, sizeof(name));
        }
        RECT text = draw->rcItem;
        text.left = box.right + Scale(4);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextA(dc, name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      if (draw->itemState & ODS_FOCUS) DrawFocusRect(dc, &draw->rcItem);
      return TRUE;
    }
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      CreateFonts();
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

}  // namespace

std::unique_ptr<ui::Form> CreateConfigForm() {
  auto form = std::make_unique<TDistributeConfigForm>();
  if (!form->Build()) return nullptr;
  TDistributeConfigForm* dialog = form.get();
  // Ctrl+Tab turns the pages, as in the system's property sheets.
  ui::Application::Instance().SetMessageHook([dialog](MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || !(GetKeyState(VK_CONTROL) & 0x8000)) {
      return false;
    }
    if (!dialog->Handle() || !IsChild(dialog->Handle(), msg.hwnd)) return false;
    dialog->SwitchPage((GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
    return true;
  });
  return form;
}
