// The small child windows of the settings dialog's header and pages: labels
// drawn transparently over whatever lies beneath them, the banner's picture
// box, and the tab pages that hand their controls' reports to the form.
#pragma once

#include <windows.h>

#include <string>

// What the header's windows ask of the form that owns them.
class HeaderWindowOwner {
 public:
  virtual void PaintLabel(HWND label, HDC dc) = 0;
  virtual void LabelClicked(HWND label) = 0;
  virtual void PaintBanner(HDC dc) = 0;
  virtual bool BannerHand() const = 0;
  virtual void BannerClicked() = 0;

 protected:
  ~HeaderWindowOwner() = default;
};

// A transparent label of the form: drawn over whatever lies beneath it.
struct LabelInfo {
  HeaderWindowOwner* form = nullptr;
  COLORREF color = CLR_INVALID;  // CLR_INVALID: the window text colour
  bool hand = false;
  bool clickable = false;
  std::string hint;
};

// Registers the label, picture box and page classes once per process. A
// label's GWLP_USERDATA is its LabelInfo, the picture box's its
// HeaderWindowOwner, a page's the form window it reports to.
void RegisterHeaderWindowClasses();
