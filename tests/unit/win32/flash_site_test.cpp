// The show's OLE site as the control sees it: the in-place site answers with
// the window the control lives in, its frame with the top-level window.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include "common/com_ptr_win.h"
#include "show/flash_site_win.h"

namespace {

TEST(FlashSite, FrameAndSiteAnswerWithTheirOwnWindows) {
  HWND top = CreateWindowExA(0, "STATIC", "frame", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(top, nullptr);
  HWND host = CreateWindowExA(0, "STATIC", "host", WS_CHILD, 0, 0, 120, 80, top, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  {
    const win::ComPtr<FlashSite> site = FlashSite::Create(host, top);
    ASSERT_TRUE(site);

    win::ComPtr<IOleInPlaceFrame> frame;
    win::ComPtr<IOleInPlaceUIWindow> document;
    RECT position = {}, clip = {};
    OLEINPLACEFRAMEINFO info = {sizeof info};
    ASSERT_EQ(site->GetWindowContext(frame.Put(), document.Put(), &position, &clip, &info), S_OK);
    ASSERT_TRUE(frame);
    EXPECT_EQ(info.hwndFrame, top);
    EXPECT_EQ(position.right, 120);
    EXPECT_EQ(position.bottom, 80);

    HWND window = nullptr;
    ASSERT_EQ(frame->GetWindow(&window), S_OK);
    EXPECT_EQ(window, top);
    ASSERT_EQ(site->GetWindow(&window), S_OK);
    EXPECT_EQ(window, host);

    // The frame asked for as an interface of the site is the same frame,
    // and both are one COM object.
    win::ComPtr<IOleInPlaceFrame> asked;
    ASSERT_EQ(site.Query(IID_IOleInPlaceFrame, asked), S_OK);
    EXPECT_EQ(asked.Get(), frame.Get());
    win::ComPtr<IUnknown> siteIdentity, frameIdentity;
    ASSERT_EQ(site.Query(IID_IUnknown, siteIdentity), S_OK);
    ASSERT_EQ(frame.Query(IID_IUnknown, frameIdentity), S_OK);
    EXPECT_EQ(siteIdentity.Get(), frameIdentity.Get());
  }
  DestroyWindow(top);
}

}  // namespace
