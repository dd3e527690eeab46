// The settings dialog's form. Its parts live in files of their own: the
// event handlers (config_form_win.cpp), the controls and their values
// (config_controls_win.cpp), the layout at the form's density
// (config_layout_win.cpp) and the painting of the header
// (config_header_win.cpp).
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dpi_win.h"
#include "common/picture_win.h"
#include "common/scoped_win.h"
#include "dialog/config_fonts_win.h"
#include "dialog/config_model.h"
#include "dialog/header_windows_win.h"
#include "ui/form_win.h"

// The client area in design pixels.
inline constexpr int kClientWidth = 503;
inline constexpr int kClientHeight = 350;
inline constexpr COLORREF kWebsiteColor = RGB(55, 55, 255);

// A control placed in design pixels relative to its parent.
struct Placed {
  HWND hwnd = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  enum Sizing { kFixed, kLabel, kCheck, kCombo } sizing = kFixed;
  FontId font = kFormFont;
  bool rightAligned = false;  // x is the right edge
};

class TDistributeConfigForm : public ui::Form, private HeaderWindowOwner {
 public:
  TDistributeConfigForm() = default;
  // Its windows hold pointers into it: they go first, while it is whole.
  ~TDistributeConfigForm() override;
  bool Build();

  void SwitchPage(int step);
  void ShowSelectedTab();
  bool PreTranslateMessage(MSG& msg) override;

 protected:
  void OnShow() override;
  void OnDestroy() override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // What the header's windows ask of the form.
  void PaintLabel(HWND label, HDC dc) override;
  void LabelClicked(HWND label) override;
  void PaintBanner(HDC dc) override;
  bool BannerHand() const override { return bannerHand_; }
  void BannerClicked() override { BannerImageClick(); }

  // Controls.
  HWND AddControl(HWND parent, const char* windowClass, const char* text, DWORD style, int id,
                  int x, int y, int w, int h, Placed::Sizing sizing, DWORD exStyle = 0,
                  FontId font = kFormFont);
  HWND AddLabel(int id, const char* text, int x, int y, FontId font, COLORREF color);
  HWND AddPage(int id);
  void CreateControls();
  HWND Item(int id) const;
  void AddHint(HWND control, const std::string& text);
  void SetLabelText(HWND label, const std::string& text);
  config::ControlState ReadControls() const;
  bool Checked(int id) const;
  void SetChecked(int id, bool checked);

  // Layout.
  void Layout();
  void SizeAndCenter();
  void ShowPage(int page);
  int Scale(int designPixels) const { return ScaleDesignPixels(designPixels, dpi_); }

  // The header.
  void PaintBelow(HWND child, HDC dc);
  void RenderBanner();
  void CopyBannerBitmap(HDC dc, const RECT& to) const;

  // Event handlers.
  void FormShow();
  void ShowCursorCheckClick();
  void BtnOKClick();
  void Button1Click();
  void BannerImageClick();
  void TextWebsiteClick(HWND label);
  void FlashColorCbPickCustom();

  int dpi_ = config::kDesignDpi;
  std::string titleFace_;
  ConfigFonts fonts_;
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
  win::ScopedGdiObject<HBITMAP> bannerBitmap_;  // the picture stretched to the banner's size
  uint32_t customColor_ = 0;
  bool customPickPending_ = false;
  bool formShown_ = false;
  HWND lastFocus_ = nullptr;
};
