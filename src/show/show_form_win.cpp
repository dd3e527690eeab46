/*
 * Runs the full-screen show form. FormShow places the form over the planned monitors, sets up
 * cover forms that copy the movie's frames, and starts the 100 ms timer. The first tick creates
 * the Flash control and plays the first movie; later ticks feed MovieProgressTick, which decides
 * when PlayNextMovie runs. A process-wide message hook passes input to the exit watch, which calls
 * TryExitShow. FormClose undoes the show's setup once per show and frees the control.
 */
#include "show/show_form_win.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/random.h"
#include "common/sound_win.h"
#include "common/text_win.h"
#include "common/windows_win.h"
#include "settings/saver_settings.h"
#include "show/cover_forms_win.h"
#include "show/cover_layout.h"
#include "show/cursor_keeper.h"
#include "show/exit_conditions.h"
#include "show/flash_control_win.h"
#include "show/movie_progress.h"
#include "show/next_movie.h"
#include "show/password_win.h"
#include "swfplayer/shockwave_flash.h"
#include "ui/application_win.h"

namespace {

// Timer1 drives the show every 100 ms, the tick that MovieProgressTick counts in; the mouse timer
// restores the exit allowance every 3 seconds.
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kTimer1Interval = 100;
constexpr UINT_PTR kMouseTimer = 2;
constexpr UINT kMouseTimerInterval = 3000;

// Callback for EnumDisplayMonitors, where data is the vector that Monitors passes in; a monitor
// whose info cannot be read is skipped, and returning TRUE keeps the enumeration going.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info = {sizeof(info)};
  if (GetMonitorInfoA(monitor, &info)) {
    reinterpret_cast<std::vector<TMonitor>*>(data)->push_back(
        TMonitor{ToIntRect(info.rcMonitor), (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

std::vector<TMonitor> Monitors() {
  std::vector<TMonitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

IntRect PrimaryScreen() {
  return IntRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

TExitSettings ExitSettings() {
  TExitSettings s;
  s.MouseMove = SaverSetting.MouseMove;
  s.MousePress = SaverSetting.MousePress;
  s.KeyboardPress = SaverSetting.KeyboardPress;
  s.ShowCursor = SaverSetting.ShowCursor;
  s.OnlyEscKeyExit = SaverSetting.OnlyEscKeyExit;
  return s;
}

class TFlashFullscreenForm : public ui::Form {
 public:
  // The cursor keeper gets a function that raises or lowers the system's ShowCursor display
  // counter.
  TFlashFullscreenForm() : cursor_([](bool show) { ::ShowCursor(show ? TRUE : FALSE); }) {}

  ~TFlashFullscreenForm() override {
    FormClose();
    // The hook captures a raw pointer to this form, so it is removed before the form goes away.
    ui::Application::Instance().SetMessageHook(nullptr);
  }

  // Sees every queued message of the process before it is dispatched.
  bool ApplicationEvents1Message(MSG& msg) {
    // While the form is hidden, messages pass through without being judged as exit conditions.
    if (!IsVisible()) return false;
    return exitWatch_.OnMessage(msg.message, msg.wParam, ExitSettings(),
                                [this] { return TryExitShow(); });
  }

 protected:
  void OnCreate() override { StartTimer(kMouseTimer, kMouseTimerInterval); }
  void OnShow() override { FormShow(); }
  void OnClose() override { FormClose(); }
  void OnDestroy() override { FormClose(); }
  // Only an exit condition ends the show: Alt+F4 has already been judged as
  // a key, and a close asked by another program would skip the password.
  void OnCloseRequest() override {}

  void OnTimer(UINT_PTR id) override {
    if (id == kTimer1) Timer1Timer();
    if (id == kMouseTimer) MouseTimerTimer();
  }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Keeps the control's window over the whole form after the form is resized.
    if (msg == WM_SIZE && flashControl_) flashControl_->FillParent();
    if (msg == WM_POWERBROADCAST && wParam == PBT_POWERSETTINGCHANGE) {
      OnPowerSetting(reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam));
      // Display-state changes are handled here and not passed on to Form::HandleMessage.
      return TRUE;
    }
    return Form::HandleMessage(msg, wParam, lParam);
  }

 private:
  void FormShow() {
    const TShowLayout layout = PlanShowLayout(Monitors(), SaverSetting.FlashSameMonitor, PrimaryScreen());
    const IntRect& r = layout.showForm;
    SetWindowPos(Handle(), nullptr, r.left, r.top, RectWidth(r), RectHeight(r),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (!layout.coverForms.empty()) {
      // Copying a black form without a movie shows nothing new.
      ShowCoverForms(Handle(), layout.coverForms, [this] { return flashControl_ != nullptr; },
                     [this](HDC dc, const RECT& target, ULONG& serial) {
                       // Returning false asks for no copy when there is no frame in memory;
                       // otherwise true is returned whether or not CopyFrame found a newer frame.
                       if (!flashControl_ || !flashControl_->HasFrames()) return false;
                       flashControl_->CopyFrame(dc, target, serial);
                       return true;
                     });
    }
    SetWindowTopmost(Handle(), true);
    SetForegroundWindow(Handle());
    if (flashControl_) flashControl_->Play();
    if (SaverSetting.FlashMute) MuteWaveOut(true);
    // State left from an earlier showing is cleared before the timer restarts, so the first tick
    // starts fresh.
    progress_.WaitingForFrame = false;
    flashFailed_ = false;
    exitWatch_.ResetAllowance();
    closed_ = false;
    StartTimer(kTimer1, kTimer1Interval);
    // Registered once per show; FormClose unregisters it and clears the handle.
    if (!displayNotification_) {
      displayNotification_ = RegisterPowerSettingNotification(Handle(), &GUID_CONSOLE_DISPLAY_STATE,
                                                              DEVICE_NOTIFY_WINDOW_HANDLE);
    }
  }

  // Displays off: the built-in player stops drawing until they are back.
  void OnPowerSetting(const POWERBROADCAST_SETTING* setting) {
    // Data must hold a DWORD for the display state; other settings and shorter data are ignored.
    if (!setting || setting->PowerSetting != GUID_CONSOLE_DISPLAY_STATE ||
        setting->DataLength < sizeof(DWORD)) {
      return;
    }
    DWORD state = 0;
    memcpy(&state, setting->Data, sizeof state);
    if (flashControl_) flashControl_->SetDisplayOn(state != 0);  // 0 off, 1 on, 2 dimmed
  }

  void Timer1Timer() {
    // The failure message's own loop delivers ticks: the show waits for the
    // answer before it closes.
    if (creatingControl_) return;
    // A failed control creation closes the form on the tick after the failure message has been
    // answered.
    if (flashFailed_) {
      Close();
      return;
    }
    // StartShow leaves started_ false when the list is empty, so each tick tries again.
    if (!started_) {
      StartShow();
      return;
    }
    // Repeated on every tick so the system keeps seeing a running saver; the cursor keeper ticks
    // only when the settings hide the cursor.
    SetSaverRunning(true, !SaverSetting.ShowCursor);
    const int32_t limit =
        StallLimitSeconds(currentMovie_, SaverSetting.FlashStopTime, SaverSetting.FlashDownloadTime);
    const std::optional<int32_t> frame =
        flashControl_ ? flashControl_->GetInt(DISPID_FLASH_FRAMENUM) : std::nullopt;
    const bool next = MovieProgressTick(progress_, frame, limit, SaverSetting.FlashDownloadTime, [this] {
      return flashControl_ ? flashControl_->GetInt(DISPID_FLASH_TOTALFRAMES) : std::nullopt;
    });
    if (next) PlayNextMovie();
  }

  void StartShow() {
    if (SaverSetting.FlashList.empty()) return;
    started_ = true;
    // The flag stays set during creation, so ticks delivered by a message loop inside it return at
    // once.
    creatingControl_ = true;
    flashControl_ = CreateFlashControl(std::move(flashControl_), Handle(), flashFailed_);
    creatingControl_ = false;
    if (!flashControl_) return;
    ApplyFlashSettings(*flashControl_);
    // With no current movie and an index of -1, list order starts at position 0.
    currentMovie_.clear();
    currentIndex_ = -1;
    PlayNextMovie();
  }

  void MouseTimerTimer() { exitWatch_.ResetAllowance(); }

  void PlayNextMovie() {
    const TStringList& list = SaverSetting.FlashList;
    if (list.empty()) return;
    ResetMovieProgress(progress_);
    const size_t n = ChooseNextMovie(list, SaverSetting.FlashSequence, currentIndex_, currentMovie_,
                                     [](uint32_t count) { return RandomIndex(count); });
    currentIndex_ = static_cast<std::ptrdiff_t>(n);
    currentMovie_ = list[n];
    if (!flashControl_) return;
    const std::wstring movie = win::Widen(currentMovie_);
    const std::optional<std::wstring> loaded = flashControl_->GetText(DISPID_FLASH_MOVIE);
    // When the control already holds this movie, it is rewound and played rather than given the
    // same movie again; a failed read counts as a different movie.
    if (loaded && *loaded == movie) {
      flashControl_->Rewind();
      flashControl_->Play();
    } else {
      flashControl_->PutText(DISPID_FLASH_MOVIE, movie);
    }
  }

  void SetSaverRunning(bool running, bool adjustCursor) {
    UINT scratch = 0;
    // scratch receives the previous state, which is not used.
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &scratch, 0);
    if (!adjustCursor) return;
    if (running) {
      cursor_.RunningTick(true);
    } else {
      cursor_.Reveal();
    }
  }

  bool TryExitShow() {
    // The cursor keeper is told when the password dialog begins and ends, around the check.
    cursor_.BeginExitAttempt();
    const bool allowed = VerifyExitPassword(Handle(), !SaverSetting.ShowCursor);
    cursor_.EndExitAttempt();
    if (allowed) Close();
    return allowed;
  }

  // Runs once per show, whichever way the form goes.
  void FormClose() {
    if (closed_) return;
    closed_ = true;
    // Undoes FormShow's setup: cover forms, display notification, muting, the running flag and the
    // cursor, then the timer. Clearing started_ makes a later show create the control again.
    FreeCoverForms();
    if (displayNotification_) UnregisterPowerSettingNotification(displayNotification_);
    displayNotification_ = nullptr;
    if (SaverSetting.FlashMute) MuteWaveOut(false);
    SetSaverRunning(false, true);
    StopTimer(kTimer1);
    started_ = false;
    flashControl_.reset();
  }

  TCursorKeeper cursor_;
  TExitWatch exitWatch_;
  TMovieProgress progress_;
  std::unique_ptr<TShockwaveFlash> flashControl_;
  std::string currentMovie_;
  std::ptrdiff_t currentIndex_ = -1;
  bool started_ = false;
  bool flashFailed_ = false;
  bool creatingControl_ = false;
  // Starts true so that a close or destruction before the first show does nothing.
  bool closed_ = true;  // until FormShow
  HPOWERNOTIFY displayNotification_ = nullptr;
};

}  // namespace

std::unique_ptr<ui::Form> CreateShowForm() {
  auto form = std::make_unique<TFlashFullscreenForm>();
  const IntRect screen = PrimaryScreen();
  ui::FormParams params;
  params.className = "TFlashFullscreenForm";
  params.caption = "FlashFullscreenForm";
  params.style = WS_POPUP | WS_CLIPCHILDREN;
  params.exStyle = WS_EX_TOPMOST;
  params.left = screen.left;
  params.top = screen.top;
  params.width = RectWidth(screen);
  params.height = RectHeight(screen);
  // A form that failed to create is still returned, but without the hook.
  if (!form->Create(params)) return form;
  TFlashFullscreenForm* show = form.get();
  // The hook holds a raw pointer to the form; the form's destructor removes it.
  ui::Application::Instance().SetMessageHook([show](MSG& msg) { return show->ApplicationEvents1Message(msg); });
  return form;
}
