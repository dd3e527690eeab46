// The settings dialog's header: the frame, the banner's picture and what the
// transparent labels above them show through.
#pragma once

#include <windows.h>

#include <string>

#include "common/dpi_win.h"
#include "common/picture_win.h"
#include "common/scoped_win.h"

class ConfigHeader {
 public:
  // The form whose face the header is painted on, and its banner box.
  void Attach(HWND form, HWND banner);
  HWND Banner() const { return banner_; }

  // The builder's picture; false when the loader cannot read it.
  bool LoadPicture(const std::string& fileName) { return picture_.Load(fileName); }
  bool Hand() const { return hand_; }
  void SetHand(bool hand) { hand_ = hand; }

  // Stretches the picture to the banner's size once, at the form's density,
  // rather than on every paint of the labels above it.
  void Render(int dpi);
  void Release() { bitmap_.Reset(); }

  // What lies beneath child: the form's face, the frame and, under a label,
  // the banner's picture.
  void PaintBelow(HWND child, HDC dc) const;
  void PaintBanner(HDC dc) const;
  void PaintLabel(HWND label, HDC dc, HFONT font, COLORREF color) const;

 private:
  void CopyBitmap(HDC dc, const RECT& to) const;
  int Scale(int designPixels) const { return ScaleDesignPixels(designPixels, dpi_); }

  HWND form_ = nullptr;
  HWND banner_ = nullptr;
  int dpi_ = kDesignDpi;
  bool hand_ = false;
  Picture picture_;
  win::ScopedGdiObject<HBITMAP> bitmap_;
};
