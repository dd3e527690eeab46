// The stage: the control's own child window, painted with the movie's
// colour and frame marker, and the timer that moves it on frame by frame.
#include "swfplayer/control/swf_control_win.h"

#include <algorithm>

#include "common/scoped_win.h"
#include "swfplayer/control/control_helpers_win.h"
#include "swfplayer/control/module_win.h"
#include "swfplayer/control/stage_painter_win.h"

namespace swfctl {
namespace {

const wchar_t kWindowClass[] = L"FlashsaverSwfPlayerStage";
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFetchedMessage = WM_APP + 1;
// Frames come no closer than this: a faster movie still shows the right
// frame number whenever it is read, it is only drawn less often.
constexpr UINT kShortestFrameMs = 15;
constexpr UINT kLongestWaitMs = 1000;

bool RegisterStageClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass = {sizeof windowClass};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = Module();
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  return win::RegisterWindowClassOnce(windowClass);
}

}  // namespace

void UnregisterStageClass() { UnregisterClassW(kWindowClass, Module()); }

HRESULT SwfControl::CreateStageWindow(HWND parent) {
  if (!RegisterStageClass(&SwfControl::WindowProc)) return E_FAIL;
  window_ = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPSIBLINGS, position_.left,
                            position_.top, position_.right - position_.left,
                            position_.bottom - position_.top, parent, nullptr, Module(), this);
  if (!window_) return HRESULT_FROM_WIN32(GetLastError());
  paintedFrame_ = -1;
  StartFetch();
  ScheduleTimer();
  return S_OK;
}

// ---- Web movies

void SwfControl::StartFetch() {
  if (!window_ || fetch_ || player_.Load() != swf::MovieLoad::kWebAddress ||
      !IsFetchableAddress(player_.Movie())) {
    return;
  }
  fetch_ = std::make_unique<WebFetch>(player_.Movie(), window_, kFetchedMessage, ++fetchCount_);
}

void SwfControl::OnFetched(WPARAM id) {
  if (!fetch_ || fetch_->Id() != id) return;
  const std::optional<std::wstring> file = fetch_->File();
  if (trace_.Enabled()) trace_.Line(file ? L"fetched " + player_.Movie() : L"fetch failed " + player_.Movie());
  if (file) player_.LoadFetched(*file, Now());
  fetch_.reset();
  Refresh(true);
}

// ---- Drawing and timing

void SwfControl::Refresh(bool wholeStage) {
  if (wholeStage) redrawWhole_ = true;
  if (!window_) return;
  if (wholeStage) {
    InvalidateRect(window_, nullptr, FALSE);
  } else {
    const RECT marker = FrameMarkerRect();
    InvalidateRect(window_, &marker, FALSE);
  }
  ScheduleTimer();
}

void SwfControl::ScheduleTimer() {
  if (!window_) return;
  const int64_t wait = player_.MillisecondsToNextFrame(Now());
  if (wait < 0) {
    if (timerInterval_) KillTimer(window_, kFrameTimer);
    timerInterval_ = 0;
    return;
  }
  const UINT interval =
      static_cast<UINT>(std::clamp<int64_t>(wait, kShortestFrameMs, kLongestWaitMs));
  // Re-arming only on a change keeps a steady movie on one steady timer.
  if (interval != timerInterval_) {
    SetTimer(window_, kFrameTimer, interval, nullptr);
    timerInterval_ = interval;
  }
}

void SwfControl::OnTimer() {
  const int64_t now = Now();
  const bool advanced = player_.Tick(now);
  // While the displays sleep nothing is drawn; the clock goes on.
  if (displayOn_ && (advanced || player_.FrameNum(now) != paintedFrame_)) {
    InvalidateRect(window_, nullptr, FALSE);
  }
  // The frame period is steady, so keep the timer at it; only a stopped
  // movie (or one near a very long frame) changes the interval.
  const int64_t wait = player_.MillisecondsToNextFrame(now);
  if (wait < 0) {
    KillTimer(window_, kFrameTimer);
    timerInterval_ = 0;
  } else if (timerInterval_ == 0 || wait > static_cast<int64_t>(timerInterval_) * 2) {
    ScheduleTimer();
  }
}

bool SwfControl::DrawStage(int width, int height) {
  const bool resized = stage_.Empty() || stage_.Width() != width || stage_.Height() != height;
  if (!stage_.Ensure(width, height)) return false;
  const int32_t frame = player_.FrameNum(Now());
  const uint32_t rgb = player_.StageRgb();
  if (swf::MovieContent* movie = player_.Content()) {
    GdiFlush();
    const bool changed = movie->Draw(stage_.Bits(), width, height, stage_.Stride(),
                                     resized || redrawWhole_);
    redrawWhole_ = false;
    paintedFrame_ = frame;
    if (changed) ++frameSerial_;
    return changed;
  }
  if (!resized && !redrawWhole_ && frame == paintedFrame_ && rgb == drawnRgb_) return false;
  redrawWhole_ = false;
  // No movie to draw: the stage in the colour it would have.
  const RECT all = {0, 0, width, height};
  PaintStage(stage_.Dc(), all, rgb, -1);
  GdiFlush();
  paintedFrame_ = frame;
  drawnRgb_ = rgb;
  ++frameSerial_;
  return true;
}

void SwfControl::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (!dc) return;
  RECT client;
  GetClientRect(window_, &client);
  if (displayOn_) DrawStage(client.right, client.bottom);
  if (!stage_.Empty()) {
    stage_.CopyTo(dc, client);
  } else {
    PaintStage(dc, client, player_.StageRgb(), player_.FrameNum(Now()));
  }
  EndPaint(window_, &paint);
}

// ---- IStageFrames

STDMETHODIMP SwfControl::CopyFrame(HDC dc, const RECT* target, ULONG* serial) {
  if (!dc || !target || !serial) return E_POINTER;
  if (stage_.Empty() || *serial == frameSerial_) return S_FALSE;
  stage_.CopyTo(dc, *target);
  *serial = frameSerial_;
  return S_OK;
}

STDMETHODIMP SwfControl::SetMuted(BOOL muted) {
  return Guarded([&] {
    player_.muted = muted != FALSE;
    if (trace_.Enabled()) trace_.Line(player_.muted ? L"muted" : L"sound on");
    player_.ApplyDisplay();
    return S_OK;
  });
}

STDMETHODIMP SwfControl::SetDisplayOn(BOOL on) {
  return Guarded([&] {
    const bool wasOn = displayOn_;
    displayOn_ = on != FALSE;
    if (trace_.Enabled()) trace_.Line(displayOn_ ? L"display on" : L"display off");
    if (displayOn_ && !wasOn && window_) {
      redrawWhole_ = true;
      InvalidateRect(window_, nullptr, FALSE);
    }
    return S_OK;
  });
}

LRESULT CALLBACK SwfControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* control = reinterpret_cast<SwfControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!control) return DefWindowProcW(window, message, wParam, lParam);
  // The system calls in here as a container calls the interfaces: nothing
  // the player throws while drawing, ticking or loading may unwind into it.
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      // A paint that failed is not asked for again at once; the next frame
      // asks anew.
      if (FAILED(Guarded([&] { control->Paint(); return S_OK; }))) ValidateRect(window, nullptr);
      return 0;
    case WM_TIMER:
      if (wParam != kFrameTimer) break;
      Guarded([&] { control->OnTimer(); return S_OK; });
      return 0;
    case kFetchedMessage:
      Guarded([&] { control->OnFetched(wParam); return S_OK; });
      return 0;
    case WM_NCDESTROY:
      control->fetch_.reset();
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      control->window_ = nullptr;
      control->timerInterval_ = 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace swfctl
