// The show on two monitors (run by tools/two-monitors.sh on an 800x600 and a
// 640x480 screen side by side): a cover form repeating the movie on the
// second monitor, or the show form spanning both. On one monitor the tests
// that need two are skipped, unless FLASHSAVER_EXPECT_MONITORS asks for them.
#include <gtest/gtest.h>

#include "harness.h"
#include "show_support.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 0xFF, 0);

bool NeedTwoMonitors() {
  if (GetSystemMetrics(SM_CMONITORS) >= 2) return true;
  char expected[8] = {};
  if (GetEnvironmentVariableA("FLASHSAVER_EXPECT_MONITORS", expected, sizeof(expected))) {
    ADD_FAILURE() << "two monitors expected, the system shows " << GetSystemMetrics(SM_CMONITORS);
  }
  return false;
}

struct Monitor {
  RECT rect;
  bool primary;
};

std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR m, HDC, LPRECT, LPARAM data) -> BOOL {
        MONITORINFO info = {sizeof(info)};
        GetMonitorInfoA(m, &info);
        reinterpret_cast<std::vector<Monitor>*>(data)->push_back(
            {info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

POINT Center(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class MovieShow {
 public:
  explicit MovieShow(const char* sameMonitor) {
    saver_.WriteSettings(bb::ShowSettings({{"FlashSameMonitor", sameMonitor}, {"FlashColor", "$00FF00"}},
                                          {saver_.AddFile("m.swf", bb::MakeSwf(0x00FF00, 12, 24))}));
    process_ = std::make_unique<bb::SaverProcess>(saver_.ScrPath(), "/s", saver_.Folder());
    form_ = bb::StartShow(*process_);
  }
  bb::SaverProcess& Process() { return *process_; }
  HWND Form() const { return form_; }
  std::vector<HWND> Covers() const {
    std::vector<HWND> covers;
    for (HWND w : process_->Windows()) {
      if (bb::ClassName(w) == "TMultiScreenForm") covers.push_back(w);
    }
    return covers;
  }

 private:
  bb::InstalledSaver saver_;
  std::unique_ptr<bb::SaverProcess> process_;
  HWND form_ = nullptr;
};

TEST(ShowMonitors, CoverFormRepeatsTheMovieOnTheOtherMonitor) {
  if (!NeedTwoMonitors()) GTEST_SKIP() << "one monitor";
  const std::vector<Monitor> monitors = Monitors();
  MovieShow show("1");
  ASSERT_NE(show.Form(), nullptr);
  const Monitor* primary = nullptr;
  for (const Monitor& m : monitors) {
    if (m.primary) primary = &m;
  }
  ASSERT_NE(primary, nullptr);
  EXPECT_TRUE(SameRect(bb::WindowRectOf(show.Form()), primary->rect));

  std::vector<HWND> covers;
  ASSERT_TRUE(bb::WaitUntil([&] { return (covers = show.Covers()).size() == monitors.size() - 1; }, 5000));
  for (const Monitor& m : monitors) {
    if (m.primary) continue;
    bool covered = false;
    for (HWND cover : covers) {
      covered = covered || SameRect(bb::WindowRectOf(cover), m.rect);
      EXPECT_TRUE(GetWindowLongA(cover, GWL_EXSTYLE) & WS_EX_TOPMOST);
    }
    EXPECT_TRUE(covered) << "monitor at " << m.rect.left << "," << m.rect.top;
  }

  // The movie on both screens.
  bb::ScreenImage image;
  const bool bothGreen = bb::WaitUntil(
      [&] {
        if (!image.Capture()) return false;
        for (const Monitor& m : monitors) {
          const POINT c = Center(m.rect);
          if (image.Pixel(c.x, c.y) != kGreen) return false;
        }
        return true;
      },
      8000, 200);
  bb::SaveScreenshot(bb::ScreenshotFolder() + "show_two_monitors_cover.bmp");
  EXPECT_TRUE(bothGreen);

  // A click on the cover form ends the show like one on the show form.
  const POINT c = Center(monitors.back().primary ? monitors.front().rect : monitors.back().rect);
  SetCursorPos(c.x, c.y);
  bb::LeftClick();
  EXPECT_TRUE(show.Process().WaitForExit(6000));
}

TEST(ShowMonitors, ShowFormSpansTheVirtualScreenWithoutCovers) {
  if (!NeedTwoMonitors()) GTEST_SKIP() << "one monitor";
  MovieShow show("0");
  ASSERT_NE(show.Form(), nullptr);
  const RECT virtualScreen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                              GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                              GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  EXPECT_TRUE(bb::WaitUntil([&] { return SameRect(bb::WindowRectOf(show.Form()), virtualScreen); }, 3000));
  EXPECT_TRUE(show.Covers().empty());
  bb::ScreenImage image;
  EXPECT_TRUE(bb::WaitUntil(
      [&] {
        if (!image.Capture()) return false;
        for (const Monitor& m : Monitors()) {
          const POINT c = Center(m.rect);
          if (image.Pixel(c.x, c.y) != kGreen) return false;
        }
        return true;
      },
      8000, 200));
  bb::SaveScreenshot(bb::ScreenshotFolder() + "show_two_monitors_span.bmp");
}

TEST(ShowMonitors, OneMonitorHasNoCoverForm) {
  if (GetSystemMetrics(SM_CMONITORS) != 1) GTEST_SKIP() << "more than one monitor";
  for (const char* same : {"1", "0"}) {
    MovieShow show(same);
    ASSERT_NE(show.Form(), nullptr);
    EXPECT_TRUE(show.Covers().empty()) << same;
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(SameRect(bb::WindowRectOf(show.Form()), screen)) << same;
  }
}

}  // namespace
