// The four fonts of the settings dialog, made for the density it is shown at.
#pragma once

#include <windows.h>

#include <string>

enum FontId { kFormFont, kTitleFont, kLinkFont, kGreyLinkFont, kFontCount };

// Whether the system has the face itself, not a stand-in chosen for it.
bool FontFaceExists(const char* face);

class ConfigFonts {
 public:
  ConfigFonts() = default;
  ConfigFonts(const ConfigFonts&) = delete;
  ConfigFonts& operator=(const ConfigFonts&) = delete;

  // Replaces the fonts by ones for dpi; an empty titleFace takes the form's.
  void Create(int dpi, const std::string& titleFace);
  void Destroy();
  HFONT operator[](FontId id) const { return fonts_[id]; }

 private:
  HFONT fonts_[kFontCount] = {};
};
