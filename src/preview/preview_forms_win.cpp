#include "preview/preview_forms_win.h"

#include <commctrl.h>

#include "common/builder_site.h"
#include "common/dpi_win.h"
#include "common/files_win.h"
#include "common/picture_win.h"
#include "common/scoped_win.h"
#include "common/shell_win.h"
#include "common/windows_win.h"
#include "playlists/list_entry_win.h"
#include "preview/preview_ids.h"
#include "preview/preview_model.h"
#include "settings/settings_location.h"
#include "settings/saver_settings.h"

namespace {

constexpr UINT_PTR kParentWatchTimer = 1;
constexpr COLORREF kPoweredByColor = RGB(216, 216, 216);

// Windows owned by a hidden window have no taskbar button: the preview shown
// without a preview area stays off the taskbar, with its ordinary frame.
HWND HiddenOwner() {
  static HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
  return owner;
}

// What both previews share: a framed form made a child of the preview area,
// placed so that only its client area shows, and gone with the area.
class PreviewForm : public ui::Form {
 public:
  using Font = win::ScopedGdiObject<HFONT>;

  PreviewForm(const char* className, const char* caption, int left, int top, int width, int height)
      : className_(className), caption_(caption), left_(left), top_(top), width_(width),
        height_(height) {}

  bool CreateInPreviewArea(HWND area) {
    parent_ = area;
    dpi_ = WindowDpi(parent_);
    ui::FormParams params;
    params.className = className_;
    params.caption = caption_;
    params.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    params.left = Scale(left_);
    params.top = Scale(top_);
    params.width = Scale(width_);
    params.height = Scale(height_);
    if (parent_) {
      params.style |= WS_CHILD;
      params.parent = parent_;
    } else {
      params.parent = HiddenOwner();
    }
    if (!Create(params)) return false;
    if (parent_) {
      FitIntoPreviewArea();
      StartTimer(kParentWatchTimer, 250);
    }
    return true;
  }

 protected:
  int Scale(int pixels) const { return ScaleDesignPixels(pixels, dpi_); }

  Font MakeFont(int height, bool bold) const {
    return Font(CreateFontA(-Scale(height), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, "MS Sans Serif"));
  }

  HWND AddLabel(int id, const std::string& text, int left, int top, int width, int height,
                DWORD extraStyle, HFONT font) {
    HWND label = CreateWindowExA(0, "STATIC", text.c_str(),
                                 WS_CHILD | SS_LEFT | SS_NOPREFIX | extraStyle, Scale(left),
                                 Scale(top), Scale(width), Scale(height), Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
  }

  void OnTimer(UINT_PTR id) override {
    // The preview area vanishes when Display Properties closes or switches
    // saver; a preview left without it would run on unseen.
    if (id == kParentWatchTimer && !IsWindow(parent_)) Close();
  }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_CTLCOLORSTATIC) {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, RGB(0, 0, 0));
      SetTextColor(dc, TextColorOf(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))));
      return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    }
    return Form::HandleMessage(msg, wParam, lParam);
  }

  virtual COLORREF TextColorOf(int /*id*/) const { return RGB(255, 255, 255); }

  HWND parent_ = nullptr;

 private:
  void FitIntoPreviewArea() {
    RECT outer = {}, client = {}, area = {};
    GetWindowRect(Handle(), &outer);
    GetClientRect(Handle(), &client);
    GetWindowRect(parent_, &area);
    const PreviewPlacement p = PlaceInPreviewArea(RectWidth(outer), RectHeight(outer),
                                                  RectWidth(client), RectHeight(client),
                                                  ToIntRect(area));
    SetWindowPos(Handle(), nullptr, p.left, p.top, p.width, p.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  const char* className_;
  const char* caption_;
  int left_, top_, width_, height_;
  int dpi_ = kDesignDpi;
};

std::string SaverNameForPreview() { return SaverNameFor(ExePath(), ShellDisplayName); }

class TOtherPreviewForm : public PreviewForm {
 public:
  TOtherPreviewForm() : PreviewForm("TOtherPreviewForm", "OtherPreviewForm", 360, 233, 517, 392) {}

 protected:
  void OnCreate() override {
    nameFont_ = MakeFont(11, true);
    linkFont_ = MakeFont(11, false);
    AddLabel(kPreviewLabel1, "", 8, 12, 143, 79, WS_VISIBLE, nameFont_.Get());
    const std::string caption = PoweredByCaption();
    label2_ = AddLabel(kPreviewLabel2, caption, 36, 95, 0, 0, SS_NOTIFY, linkFont_.Get());
    SizeToText(label2_, caption);
  }

  void OnShow() override {
    SetDlgItemTextA(Handle(), kPreviewLabel1, SaverNameForPreview().c_str());
    if (ShowPoweredBy(SaverSetting.resell, SaverSetting.HideVantomiText)) {
      ShowWindow(label2_, SW_SHOW);
      AddHint(label2_, PoweredByHint());
    }
  }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_COMMAND && LOWORD(wParam) == kPreviewLabel2 && HIWORD(wParam) == STN_CLICKED) {
      OpenLink(kBuilderWebAddress);
      return 0;
    }
    if (msg == WM_SETCURSOR && reinterpret_cast<HWND>(wParam) == label2_) {
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      return TRUE;
    }
    return PreviewForm::HandleMessage(msg, wParam, lParam);
  }

  COLORREF TextColorOf(int id) const override {
    return id == kPreviewLabel2 ? kPoweredByColor : RGB(255, 255, 255);
  }

 private:
  void SizeToText(HWND label, const std::string& text) {
    SIZE size = {};
    {
      const win::ScopedWindowDc dc(label);
      const win::ScopedSelection font(dc.Get(), linkFont_.Get());
      GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    }
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  }

  void AddHint(HWND control, const std::string& hint) {
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               0, 0, 0, 0, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    TOOLINFOA tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    hint_ = hint;
    tool.lpszText = &hint_[0];
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }

  Font nameFont_;
  Font linkFont_;
  HWND label2_ = nullptr;
  HWND tooltip_ = nullptr;
  std::string hint_;
};

class TCommercePreviewForm : public PreviewForm {
 public:
  TCommercePreviewForm()
      : PreviewForm("TCommercePreviewForm", "CommercePreviewForm", 262, 129, 696, 480) {}

 protected:
  void OnCreate() override {
    nameFont_ = MakeFont(13, true);
    AddLabel(kPreviewImage1, "", 4, 4, 152, 112, WS_VISIBLE | SS_OWNERDRAW, nameFont_.Get());
    AddLabel(kPreviewLabel1, "", 8, 8, 143, 79, 0, nameFont_.Get());
  }

  void OnShow() override {
    // A picture that cannot be loaded leaves the preview black; the name goes
    // into the hidden label, as the builder's previews have always done.
    if (!picture_.Load(SaverSetting.Build_StaticImage)) {
      SetDlgItemTextA(Handle(), kPreviewLabel1, SaverNameForPreview().c_str());
    }
    InvalidateRect(GetDlgItem(Handle(), kPreviewImage1), nullptr, TRUE);
  }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_DRAWITEM && wParam == kPreviewImage1) {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      picture_.Draw(item->hDC, item->rcItem);
      return TRUE;
    }
    return PreviewForm::HandleMessage(msg, wParam, lParam);
  }

 private:
  Font nameFont_;
  Picture picture_;
};

}  // namespace

bool HasStaticPreview() {
  if (!SaverSetting.Build_UseStaticPreview) return false;
  return ResolveListEntry(SaverSetting.Build_StaticImage);
}

std::unique_ptr<ui::Form> CreatePreviewForm(HWND previewArea, bool staticPreview) {
  // A handle that names no window leaves nothing to draw into.
  if (previewArea && !IsWindow(previewArea)) return nullptr;
  if (staticPreview) {
    auto form = std::make_unique<TCommercePreviewForm>();
    if (!form->CreateInPreviewArea(previewArea)) return nullptr;
    return form;
  }
  auto form = std::make_unique<TOtherPreviewForm>();
  if (!form->CreateInPreviewArea(previewArea)) return nullptr;
  return form;
}
