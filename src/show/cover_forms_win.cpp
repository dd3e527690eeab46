#include "show/cover_forms_win.h"

#include <memory>

#include "common/scoped_win.h"
#include "common/windows_win.h"
#include "ui/form_win.h"

namespace {

constexpr UINT_PTR kCopyTimer = 1;
constexpr UINT kCopyInterval = 25;

class TMultiScreenForm : public ui::Form {
 public:
  TMultiScreenForm(HWND show, std::function<bool()> pictureMayChange, TFrameCopy copyFrame)
      : show_(show), pictureMayChange_(std::move(pictureMayChange)), copyFrame_(std::move(copyFrame)) {}

 protected:
  void OnCreate() override { StartTimer(kCopyTimer, kCopyInterval); }
  // Leaves with the show form only.
  void OnCloseRequest() override {}
  void OnTimer(UINT_PTR id) override {
    if (id != kCopyTimer || !IsWindow(show_)) return;
    if (pictureMayChange_ && !pictureMayChange_()) return;
    if (CopyPlayerFrame()) return;
    CopyShowPicture(show_, Handle());
  }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Never takes the activation from the show form: keys go there.
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (msg == WM_PAINT && copyFrame_) {
      // Uncovered: the next tick copies the frame again, new or not.
      ValidateRect(Handle(), nullptr);
      serial_ = 0;
      return 0;
    }
    return Form::HandleMessage(msg, wParam, lParam);
  }

 private:
  // The player's own frame, copied only when a new one was drawn: no read
  // back from the screen, and nothing at all while the movie stands still.
  bool CopyPlayerFrame() {
    if (!copyFrame_) return false;
    RECT target = {};
    GetClientRect(Handle(), &target);
    const win::ScopedWindowDc dc(Handle());
    if (!dc) return true;
    return copyFrame_(dc.Get(), target, serial_);
  }

  HWND show_;
  std::function<bool()> pictureMayChange_;
  TFrameCopy copyFrame_;
  ULONG serial_ = 0;
};

std::vector<std::unique_ptr<TMultiScreenForm>>& CoverForms() {
  static std::vector<std::unique_ptr<TMultiScreenForm>> forms;
  return forms;
}

}  // namespace

void CopyShowPicture(HWND source, HWND target) {
  RECT from = {};
  RECT to = {};
  GetClientRect(source, &from);
  GetClientRect(target, &to);
  // Without DCX_CLIPCHILDREN the source includes the control's window on it.
  const win::ScopedWindowDc sourceDc(source, GetDCEx(source, nullptr, DCX_CACHE));
  const win::ScopedWindowDc targetDc(target);
  if (sourceDc && targetDc) {
    SetStretchBltMode(targetDc.Get(), COLORONCOLOR);
    StretchBlt(targetDc.Get(), 0, 0, to.right, to.bottom, sourceDc.Get(), 0, 0, from.right, from.bottom,
               SRCCOPY);
  }
}

void ShowCoverForms(HWND show, const std::vector<IntRect>& monitors,
                    std::function<bool()> pictureMayChange, TFrameCopy copyFrame) {
  auto& forms = CoverForms();
  if (monitors.empty() || !forms.empty()) return;
  forms.reserve(monitors.size());
  for (const IntRect& monitor : monitors) {
    auto form = std::make_unique<TMultiScreenForm>(show, pictureMayChange, copyFrame);
    ui::FormParams params;
    params.className = "TMultiScreenForm";
    params.caption = "MultiScreenForm";
    params.style = WS_POPUP;
    params.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    params.left = monitor.left;
    params.top = monitor.top;
    params.width = RectWidth(monitor);
    params.height = RectHeight(monitor);
    if (!form->Create(params)) continue;
    form->Show(SW_SHOWNOACTIVATE);
    SetWindowTopmost(form->Handle(), true);
    forms.push_back(std::move(form));
  }
}

void FreeCoverForms() { CoverForms().clear(); }
