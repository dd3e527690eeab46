// The SWF player control as a container sees it: created from the DLL's
// class factory, activated in place in a window of a minimal site, driven by
// DISPID and through the IShockwaveFlash vtable.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "avm1_assembler.h"
#include "common/files_win.h"
#include "ole_test_site.h"
#include "swf_bytes.h"
#include "swf_writer.h"
#include "swfplayer/shockwave_flash.h"
#include "swfplayer/stage_frames.h"
#include "temp_folder.h"

namespace {

void PumpFor(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  }
}

class SwfControl : public ::testing::Test {
 protected:
  // One host window for all: under Wine, destroying a shown window takes
  // seconds.
  static void SetUpTestSuite() {
    host_ = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "host", WS_POPUP | WS_VISIBLE, 10, 10, 320,
                            240, nullptr, nullptr, nullptr, nullptr);
  }
  static void TearDownTestSuite() {
    if (host_) DestroyWindow(host_);
    host_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    module_ = LoadLibraryA((ExeFolder() + "swfplayer.dll").c_str());
    ASSERT_NE(module_, nullptr) << "swfplayer.dll beside the tests";
    ASSERT_NE(host_, nullptr);
    site_ = new MinimalSite(host_);
  }

  void TearDown() override {
    if (object_) {
      object_->Close(OLECLOSE_NOSAVE);
      object_->SetClientSite(nullptr);
      object_->Release();
    }
    if (flash_) flash_->Release();
    delete site_;
    // The module stays loaded: Wine's OLE may still hold pieces of it.
    OleUninitialize();
  }

  // Creates the control from the DLL and activates it in place in host_.
  void CreateActive() {
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
    ASSERT_NE(get, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(get(CLSID_ShockwaveFlash, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IOleObject, reinterpret_cast<void**>(&object_)),
              S_OK);
    factory->Release();
    ASSERT_EQ(object_->QueryInterface(IID_IShockwaveFlash, reinterpret_cast<void**>(&flash_)),
              S_OK);
    ASSERT_EQ(object_->SetClientSite(site_), S_OK);
    RECT area;
    GetClientRect(host_, &area);
    ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, host_, &area), S_OK);
    IOleInPlaceObject* inPlace = nullptr;
    ASSERT_EQ(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)),
              S_OK);
    inPlace->GetWindow(&window_);
    inPlace->Release();
    ASSERT_NE(window_, nullptr);
  }

  HRESULT Invoke(DISPID id, WORD flags, VARIANT* argument, VARIANT* result) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {argument, flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                         argument ? 1u : 0u, flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return flash_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr,
                          nullptr);
  }
  long GetLong(DISPID id) {
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Invoke(id, DISPATCH_PROPERTYGET, nullptr, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    return result.lVal;
  }
  void PutLong(DISPID id, long value) {
    VARIANT argument;
    argument.vt = VT_I4;
    argument.lVal = value;
    EXPECT_EQ(Invoke(id, DISPATCH_PROPERTYPUT, &argument, nullptr), S_OK);
  }
  void PutMovie(const std::string& name) {
    VARIANT argument;
    argument.vt = VT_BSTR;
    const std::wstring wide(name.begin(), name.end());
    argument.bstrVal = SysAllocString(wide.c_str());
    EXPECT_EQ(Invoke(DISPID_FLASH_MOVIE, DISPATCH_PROPERTYPUT, &argument, nullptr), S_OK);
    SysFreeString(argument.bstrVal);
  }
  std::wstring GetMovie() {
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Invoke(DISPID_FLASH_MOVIE, DISPATCH_PROPERTYGET, nullptr, &result), S_OK);
    std::wstring name = result.vt == VT_BSTR && result.bstrVal ? result.bstrVal : L"";
    VariantClear(&result);
    return name;
  }
  // Pumps messages until the frame number passes `above` or time runs out.
  long WaitForFrameAbove(long above, DWORD limit) {
    const ULONGLONG end = GetTickCount64() + limit;
    long frame = GetLong(DISPID_FLASH_FRAMENUM);
    while (frame <= above && GetTickCount64() < end) {
      PumpFor(20);
      frame = GetLong(DISPID_FLASH_FRAMENUM);
    }
    return frame;
  }
  COLORREF PixelOfControl(int x, int y) {
    UpdateWindow(window_);
    HDC dc = GetDC(window_);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(window_, dc);
    return color;
  }

  HMODULE module_ = nullptr;
  static HWND host_;
  HWND window_ = nullptr;
  MinimalSite* site_ = nullptr;
  IOleObject* object_ = nullptr;
  IShockwaveFlash* flash_ = nullptr;
  TempFolder folder_;
};

HWND SwfControl::host_ = nullptr;

TEST_F(SwfControl, PlaysAMovieInItsOwnWindow) {
  swftest::MovieSpec shape;
  shape.compression = 'C';
  shape.frameCount = 40;
  shape.frameRate = 20 << 8;
  shape.backgroundRgb = 0x00C000;
  const std::string movie = folder_.AddFile("green.swf", swftest::MakeSwf(shape));
  CreateActive();
  EXPECT_EQ(site_->activations, 1);
  EXPECT_EQ(GetParent(window_), host_);
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 240);

  EXPECT_LT(GetLong(DISPID_FLASH_FRAMENUM), 0);  // nothing loaded yet
  PutLong(DISPID_FLASH_BACKGROUNDCOLOR, 0x0000FF);
  PutMovie(movie);
  EXPECT_EQ(GetMovie(), std::wstring(movie.begin(), movie.end()));
  EXPECT_EQ(GetLong(DISPID_FLASH_TOTALFRAMES), 40);
  const long first = GetLong(DISPID_FLASH_FRAMENUM);
  EXPECT_GE(first, 0);
  EXPECT_GT(WaitForFrameAbove(first + 2, 3000), first + 2);
  // The host's colour wins over the movie's own, as with the Flash control.
  EXPECT_EQ(PixelOfControl(200, 150), RGB(0, 0, 0xFF));
  PutLong(DISPID_FLASH_BACKGROUNDCOLOR, -1);
  EXPECT_EQ(PixelOfControl(200, 150), RGB(0, 0xC0, 0)) << "the movie's own without a put";

  ASSERT_EQ(flash_->Rewind(), S_OK);
  PumpFor(200);
  EXPECT_EQ(GetLong(DISPID_FLASH_FRAMENUM), 0);
  ASSERT_EQ(flash_->Play(), S_OK);
  EXPECT_GT(WaitForFrameAbove(1, 3000), 1);

  // A put after loading shows at once.
  PutLong(DISPID_FLASH_BACKGROUNDCOLOR, 0xFF0000);
  EXPECT_EQ(PixelOfControl(200, 150), RGB(0xFF, 0, 0));

  IOleInPlaceObject* inPlace = nullptr;
  ASSERT_EQ(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)), S_OK);
  const RECT smaller = {10, 20, 110, 70};
  EXPECT_EQ(inPlace->SetObjectRects(&smaller, &smaller), S_OK);
  inPlace->Release();
  RECT moved;
  GetWindowRect(window_, &moved);
  MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&moved), 2);
  EXPECT_EQ(moved.left, 10);
  EXPECT_EQ(moved.top, 20);
  EXPECT_EQ(moved.right, 110);
  EXPECT_EQ(moved.bottom, 70);
}

TEST_F(SwfControl, MoviesThatDoNotLoadShowNoFrame) {
  swftest::MovieSpec rate0;
  rate0.frameRate = 0;
  const std::string names[] = {
      folder_.Path() + "missing.swf",
      folder_.AddFolder("folder.swf"),
      folder_.AddFile("text.swf", "just some text"),
      folder_.AddFile("empty.swf", ""),
      folder_.AddFile("rate0.swf", swftest::MakeSwf(rate0)),
      "http://example.com/movie.swf",
  };
  CreateActive();
  for (const std::string& name : names) {
    PutMovie(name);
    EXPECT_EQ(GetMovie(), std::wstring(name.begin(), name.end()));
    EXPECT_LT(GetLong(DISPID_FLASH_FRAMENUM), 0) << name;
    EXPECT_EQ(GetLong(DISPID_FLASH_TOTALFRAMES), 0) << name;
    EXPECT_EQ(flash_->Play(), S_OK);
    PumpFor(100);
    EXPECT_LT(GetLong(DISPID_FLASH_FRAMENUM), 0) << name;
  }
}

TEST_F(SwfControl, DispatchNamesAndStoredSettings) {
  CreateActive();
  const struct {
    const wchar_t* name;
    DISPID id;
  } names[] = {{L"Movie", 102}, {L"framenum", 107}, {L"TotalFrames", 124}, {L"Quality", 105},
               {L"ScaleMode", 120}, {L"AlignMode", 121}, {L"BackgroundColor", 123},
               {L"Play", 112}, {L"Rewind", 116}};
  for (const auto& n : names) {
    LPOLESTR name = const_cast<LPOLESTR>(n.name);
    DISPID id = 0;
    EXPECT_EQ(flash_->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK) << n.name;
    EXPECT_EQ(id, n.id) << n.name;
  }
  for (DISPID id : {DISPID_FLASH_QUALITY, DISPID_FLASH_SCALEMODE, DISPID_FLASH_ALIGNMODE}) {
    PutLong(id, 7);
    EXPECT_EQ(GetLong(id), 7);
  }
  VARIANT argument;
  argument.vt = VT_I4;
  argument.lVal = 5;
  EXPECT_EQ(Invoke(DISPID_FLASH_TOTALFRAMES, DISPATCH_PROPERTYPUT, &argument, nullptr),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(4242, DISPATCH_PROPERTYGET, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(SwfControl, TraceRecordsTheCallsItReceives) {
  const std::string trace = folder_.Path() + "trace.txt";
  SetEnvironmentVariableA("FLASHSAVER_SWF_TRACE", trace.c_str());
  const std::string movie = folder_.AddFile("a.swf", swftest::MakeSwf({}));
  CreateActive();
  SetEnvironmentVariableA("FLASHSAVER_SWF_TRACE", nullptr);
  PutLong(DISPID_FLASH_SCALEMODE, 2);
  PutMovie(movie);
  flash_->Rewind();
  flash_->Play();
  GetLong(DISPID_FLASH_FRAMENUM);
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "put ScaleMode 2");
  EXPECT_EQ(lines[1], "put Movie " + movie);
  EXPECT_EQ(lines[2], "Rewind");
  EXPECT_EQ(lines[3], "Play");
  EXPECT_EQ(lines[4], "get FrameNum -> 0");
}

// A script's trace is UTF-8 in the movie and in the record: letters outside
// ASCII arrive as themselves, not as one character per byte.
TEST_F(SwfControl, ScriptTraceKeepsItsLetters) {
  const std::string trace = folder_.Path() + "trace.txt";
  const std::string text = "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC";  // "grüß €"
  const std::string movie = folder_.AddFile(
      "script.swf", avm1asm::MovieWithActions(6, {avm1asm::Assemble("push \"" + text + "\"\ntrace\n")}));
  SetEnvironmentVariableA("FLASHSAVER_SWF_TRACE", trace.c_str());
  CreateActive();
  SetEnvironmentVariableA("FLASHSAVER_SWF_TRACE", nullptr);
  PutMovie(movie);
  PumpFor(200);
  std::ifstream in(trace, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "trace " + text), lines.end())
      << (lines.empty() ? std::string("no lines") : lines.back());
}

// The frame in memory for cover forms: copied only when a new one was drawn,
// and none drawn while the displays sleep.
TEST_F(SwfControl, StageFramesCopyOnlyNewFrames) {
  // A small square that moves one pixel a frame over a blue stage.
  swftest::SwfWriter writer(320, 240, 20);
  writer.SetBackgroundColor(0x3060C0);
  swftest::ShapeSpec square;
  square.fills.push_back(swftest::FillSpec::Solid(0xFFFFFFFF));
  square.Fill1(1).Rect(0, 0, 200, 200);
  writer.DefineShape(1, square);
  writer.PlaceObject2(swftest::Place::New(1, 1));
  for (int i = 0; i < 100; ++i) {
    writer.PlaceObject2(swftest::Place::Move(1, swftest::Matrix::Translate(i * 20, 0)));
    writer.ShowFrame();
  }
  writer.End();
  const std::string movie = folder_.AddFile("blue.swf", writer.FinishString());
  CreateActive();
  IStageFrames* frames = nullptr;
  ASSERT_EQ(object_->QueryInterface(IID_IStageFrames, reinterpret_cast<void**>(&frames)), S_OK);
  PutMovie(movie);
  WaitForFrameAbove(0, 3000);
  PumpFor(100);

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 48);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT target = {0, 0, 64, 48};
  ULONG serial = 0;
  EXPECT_EQ(frames->CopyFrame(memory, &target, &serial), S_OK);
  EXPECT_NE(serial, 0u);
  EXPECT_EQ(GetPixel(memory, 40, 30), RGB(0x30, 0x60, 0xC0));
  EXPECT_EQ(frames->CopyFrame(memory, &target, &serial), S_FALSE) << "nothing new yet";
  const ULONG seen = serial;
  WaitForFrameAbove(GetLong(DISPID_FLASH_FRAMENUM) + 2, 3000);
  PumpFor(50);
  EXPECT_EQ(frames->CopyFrame(memory, &target, &serial), S_OK);
  EXPECT_GT(serial, seen);

  EXPECT_EQ(frames->SetDisplayOn(FALSE), S_OK);
  PumpFor(50);
  const ULONG asleep = serial;
  const long before = GetLong(DISPID_FLASH_FRAMENUM);
  EXPECT_GT(WaitForFrameAbove(before + 3, 3000), before + 3) << "the clock goes on";
  EXPECT_EQ(frames->CopyFrame(memory, &target, &serial), S_FALSE) << "nothing drawn asleep";
  EXPECT_EQ(serial, asleep);
  EXPECT_EQ(frames->SetDisplayOn(TRUE), S_OK);
  PumpFor(100);
  EXPECT_EQ(frames->CopyFrame(memory, &target, &serial), S_OK);

  EXPECT_EQ(frames->CopyFrame(nullptr, &target, &serial), E_POINTER);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  frames->Release();
}

TEST_F(SwfControl, CreatedByClassIdWhenRegistered) {
  IShockwaveFlash* flash = nullptr;
  const HRESULT hr = CoCreateInstance(CLSID_ShockwaveFlash, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShockwaveFlash, reinterpret_cast<void**>(&flash));
  if (hr == REGDB_E_CLASSNOTREG) GTEST_SKIP() << "swfplayer.dll is not registered here";
  ASSERT_EQ(hr, S_OK);
  long frame = 0;
  EXPECT_EQ(flash->get_FrameNum(&frame), S_OK);
  EXPECT_LT(frame, 0);
  flash->Release();
}

}  // namespace
