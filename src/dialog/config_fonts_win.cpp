#include "dialog/config_fonts_win.h"

#include "common/dpi_win.h"
#include "common/text.h"
#include "dialog/config_controls_win.h"

namespace {

HFONT MakeFont(const std::string& face, int height, bool underline) {
  return CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face.c_str());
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
  if (dpi != kDesignDpi && FontFaceExists("Microsoft Sans Serif")) {
    return "Microsoft Sans Serif";
  }
  if (FontFaceExists("MS Sans Serif")) return "MS Sans Serif";
  return SystemDialogFace();
}

// A stand-in face may run wider than the designed one, whose places leave
// no room to spare: it gets the largest size at which every caption of a
// fixed place fits the room the design gives it.
int FittingHeight(const std::string& face, int dpi) {
  int height = ScaleDesignPixels(11, dpi);
  if (EqualsNoCase(face, "MS Sans Serif") || EqualsNoCase(face, "Microsoft Sans Serif")) {
    return height;
  }
  const win::ScopedWindowDc screen(nullptr);
  if (!screen) return height;
  auto fits = [&](int trialHeight) {
    const win::ScopedGdiObject<HFONT> trial(MakeFont(face, trialHeight, false));
    const win::ScopedSelection selected(screen.Get(), trial.Get());
    for (const config_controls::TightCaption& tight : config_controls::kTightCaptions) {
      const char* caption = config_controls::RowOf(tight.caption)->caption;
      SIZE extent = {};
      GetTextExtentPoint32A(screen.Get(), caption, lstrlenA(caption), &extent);
      if (extent.cx > ScaleDesignPixels(config_controls::CaptionRoom(tight), dpi)) return false;
    }
    return true;
  };
  while (height > ScaleDesignPixels(8, dpi) && !fits(height)) --height;
  return height;
}

}  // namespace

bool FontFaceExists(const char* face) {
  const win::ScopedGdiObject<HFONT> font(MakeFont(face, 11, false));
  const win::ScopedWindowDc screen(nullptr);
  char actual[LF_FACESIZE] = {};
  if (screen && font) {
    const win::ScopedSelection selected(screen.Get(), font.Get());
    GetTextFaceA(screen.Get(), LF_FACESIZE, actual);
  }
  return lstrcmpiA(actual, face) == 0;
}

void ConfigFonts::Create(int dpi, const std::string& titleFace) {
  const std::string formFace = FormFaceFor(dpi);
  const int formHeight = FittingHeight(formFace, dpi);
  fonts_[kFormFont].Reset(MakeFont(formFace, formHeight, false));
  fonts_[kTitleFont].Reset(
      MakeFont(titleFace.empty() ? formFace : titleFace, ScaleDesignPixels(19, dpi), false));
  fonts_[kLinkFont].Reset(MakeFont(formFace, MulDiv(formHeight, 12, 11), true));
}
