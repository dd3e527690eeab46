// The fonts of the settings dialog, made for the density it is shown at.
#pragma once

#include <windows.h>

#include <string>

#include "common/scoped_win.h"

enum FontId { kFormFont, kTitleFont, kLinkFont, kFontCount };

// Whether the system has the face itself, not a stand-in chosen for it.
bool FontFaceExists(const char* face);

class ConfigFonts {
 public:
  ConfigFonts() = default;
  ConfigFonts(const ConfigFonts&) = delete;
  ConfigFonts& operator=(const ConfigFonts&) = delete;

  // Replaces the fonts by ones for dpi; an empty titleFace takes the form's.
  void Create(int dpi, const std::string& titleFace);
  HFONT operator[](FontId id) const { return fonts_[id].Get(); }
  void Clear() {
    for (auto& font : fonts_) font.Reset();
  }

 private:
  win::ScopedGdiObject<HFONT> fonts_[kFontCount];
};
