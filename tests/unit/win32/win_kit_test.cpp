#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/com_ptr_win.h"
#include "common/file_read_win.h"
#include "common/registry_win.h"
#include "common/scoped_win.h"
#include "common/text_win.h"
#include "temp_folder.h"

namespace {

bool IsOpenHandle(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(ScopedHandle, ClosesOnceAndNeverTheEmptyValues) {
  HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(IsOpenHandle(raw));
  {
    win::ScopedHandle event(raw);
    EXPECT_TRUE(event);
    win::ScopedHandle moved(std::move(event));
    EXPECT_FALSE(event);
    EXPECT_EQ(moved.Get(), raw);
  }
  EXPECT_FALSE(IsOpenHandle(raw));

  // Neither "no handle" value is closed: INVALID_HANDLE_VALUE is also the
  // process's own pseudo handle.
  for (HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    win::ScopedHandle empty(none);
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.Close());
  }
  EXPECT_TRUE(IsOpenHandle(GetCurrentProcess()));
}

TEST(ScopedHandle, DetachKeepsTheHandleOpen) {
  HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  { win::ScopedHandle(raw).Detach(); }
  EXPECT_TRUE(IsOpenHandle(raw));
  CloseHandle(raw);
}

TEST(ScopedSelection, PutsTheDisplacedObjectBack) {
  win::ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc);
  const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_BITMAP);
  win::ScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.Get(), 4, 4));
  ASSERT_TRUE(bitmap);
  {
    win::ScopedSelection selected(dc.Get(), bitmap.Get());
    EXPECT_TRUE(selected);
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), bitmap.Get());
    win::ScopedSelection moved(std::move(selected));
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), bitmap.Get());
  }
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), original);
}

TEST(RegisterWindowClassOnce, SecondRegistrationFindsTheFirst) {
  WNDCLASSEXW windowClass = {sizeof windowClass};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"KitTestWindowClass";
  EXPECT_TRUE(win::RegisterWindowClassOnce(windowClass));
  EXPECT_TRUE(win::RegisterWindowClassOnce(windowClass));
  UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

// Counts references the way a real object does, and what it was asked for.
class CountedObject : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  ULONG references = 1;
};

TEST(ComPtr, EveryReferenceTakenIsGivenBack) {
  CountedObject object;
  {
    auto adopted = win::ComPtr<IUnknown>::Adopt(&object);
    EXPECT_EQ(object.references, 1u);
    auto shared = win::ComPtr<IUnknown>::Share(&object);
    win::ComPtr<IUnknown> copy = shared;
    EXPECT_EQ(object.references, 3u);
    win::ComPtr<IUnknown> moved = std::move(copy);
    EXPECT_EQ(object.references, 3u);
    copy = moved;  // assigned over an empty pointer
    moved = copy;  // the same object: still one reference each
    EXPECT_EQ(object.references, 4u);
    win::ComPtr<IUnknown> queried;
    EXPECT_EQ(adopted.Query(IID_IUnknown, queried), S_OK);
    EXPECT_EQ(object.references, 5u);
    win::ComPtr<IDispatch> missing;
    EXPECT_EQ(adopted.Query(IID_IDispatch, missing), E_NOINTERFACE);
    EXPECT_FALSE(missing);
    IUnknown* handedOut = nullptr;
    queried.CopyTo(&handedOut);
    EXPECT_EQ(object.references, 6u);
    handedOut->Release();
  }
  EXPECT_EQ(object.references, 0u);
}

TEST(ReadWholeFile, ReadsUpToTheCeilingAndRefusesMore) {
  TempFolder dir;
  const std::string path = dir.AddFile("data.bin", std::string("ab\0cd", 5));
  struct Case {
    size_t ceiling;
    win::FileRead outcome;
    std::string bytes;
  };
  for (const Case& c : {Case{5, win::FileRead::kRead, std::string("ab\0cd", 5)},
                        Case{1 << 20, win::FileRead::kRead, std::string("ab\0cd", 5)},
                        Case{4, win::FileRead::kTooLarge, ""}}) {
    std::string bytes = "stale";
    DWORD error = 0;
    EXPECT_EQ(win::ReadWholeFile(path, c.ceiling, bytes, &error), c.outcome) << c.ceiling;
    EXPECT_EQ(bytes, c.bytes) << c.ceiling;
    if (c.outcome == win::FileRead::kTooLarge) {
      EXPECT_EQ(error, DWORD{ERROR_FILE_TOO_LARGE});
    }
  }
}

TEST(ReadWholeFile, TellsMissingFromRefused) {
  TempFolder dir;
  std::string bytes;
  EXPECT_EQ(win::ReadWholeFile(dir.Path() + "none.txt", 100, bytes), win::FileRead::kMissing);
  EXPECT_EQ(win::ReadWholeFile(dir.Path() + "no\\none.txt", 100, bytes), win::FileRead::kMissing);
  EXPECT_EQ(win::ReadWholeFile(dir.AddFolder("folder"), 100, bytes), win::FileRead::kFailed);
  EXPECT_EQ(win::ReadWholeFile(dir.AddFile("empty.txt", ""), 100, bytes), win::FileRead::kRead);
  EXPECT_TRUE(bytes.empty());
}

TEST(TextConversion, RoundTripsThroughUtf8AndTheAnsiPage) {
  const std::wstring samples[] = {L"plain", L"caf\u00e9 \u00fcber", L"\u65e5\u672c \U0001F600"};
  for (const std::wstring& text : samples) {
    EXPECT_EQ(win::Widen(win::Narrow(text, CP_UTF8), CP_UTF8), text);
  }
  EXPECT_EQ(win::Narrow(L"Night Sky"), "Night Sky");
  EXPECT_EQ(win::Widen("Night Sky"), L"Night Sky");
  EXPECT_EQ(win::Widen(""), L"");
  EXPECT_EQ(win::Narrow(L""), "");
}

TEST(TextConversion, NarrowExactlyRefusesWhatThePageLacks) {
  EXPECT_EQ(win::NarrowExactly(L"movie.swf", CP_UTF8), std::optional<std::string>("movie.swf"));
  EXPECT_EQ(win::NarrowExactly(L"\u00e9", CP_UTF8), std::optional<std::string>("\xc3\xa9"));
  // Western European has no Japanese; an unpaired surrogate is no UTF-8.
  EXPECT_EQ(win::NarrowExactly(L"\u65e5.swf", 1252), std::nullopt);
  EXPECT_EQ(win::NarrowExactly(std::wstring(1, wchar_t(0xD800)), CP_UTF8), std::nullopt);
  EXPECT_EQ(win::NarrowExactly(L"", CP_UTF8), std::nullopt);
}

class RegistryKeyTest : public ::testing::Test {
 protected:
  static constexpr char kPath[] = "Software\\FlashsaverTests\\Kit";
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\FlashsaverTests\\Kit"); }
};

TEST_F(RegistryKeyTest, WrittenValuesReadBackByType) {
  {
    win::RegistryKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kPath), ERROR_SUCCESS);
    EXPECT_EQ(key.WriteText(static_cast<const char*>(nullptr), "C:\\Savers\\"), ERROR_SUCCESS);
    EXPECT_EQ(key.WriteText(L"Wide", L"\u00e9t\u00e9"), ERROR_SUCCESS);
    EXPECT_EQ(key.WriteNumber("Number", 42), ERROR_SUCCESS);
  }
  win::RegistryKey key;
  ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kPath), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadText(static_cast<const char*>(nullptr)), std::optional<std::string>("C:\\Savers\\"));
  EXPECT_EQ(key.ReadText(L"Wide"), std::optional<std::wstring>(L"\u00e9t\u00e9"));
  EXPECT_EQ(key.ReadNumber("Number"), std::optional<DWORD>(42));
  // Absent, or of the other kind: nothing.
  EXPECT_EQ(key.ReadText("Number"), std::nullopt);
  EXPECT_EQ(key.ReadNumber(L"Wide"), std::nullopt);
  EXPECT_EQ(key.ReadText("Absent"), std::nullopt);
  EXPECT_EQ(key.ReadNumber("Absent"), std::nullopt);
}

TEST_F(RegistryKeyTest, TextWithoutNulAndOverlongTextAreHandled) {
  win::RegistryKey key;
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kPath, KEY_ALL_ACCESS), ERROR_SUCCESS);
  // Stored without its NUL, and with text after an inner NUL.
  RegSetValueExA(key.Get(), "Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3);
  RegSetValueExA(key.Get(), "Inner", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab\0cd"), 6);
  const std::string overlong(win::RegistryKey::kLongestText + 1, 'x');
  EXPECT_EQ(key.WriteText("Long", overlong), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadText("Bare"), std::optional<std::string>("abc"));
  EXPECT_EQ(key.ReadText("Inner"), std::optional<std::string>("ab"));
  EXPECT_EQ(key.ReadText("Long"), std::nullopt);
}

TEST_F(RegistryKeyTest, MissingKeyReadsNothing) {
  win::RegistryKey key;
  EXPECT_NE(key.Open(HKEY_CURRENT_USER, "Software\\FlashsaverTests\\Kit\\Absent"), ERROR_SUCCESS);
  EXPECT_FALSE(key.IsOpen());
  EXPECT_EQ(key.ReadText("x"), std::nullopt);
  EXPECT_EQ(key.ReadNumber("x"), std::nullopt);
  EXPECT_EQ(key.WriteText("x", "y"), ERROR_INVALID_HANDLE);
}

TEST(RegisteredInprocServer, UnregisteredClassHasNone) {
  // A class identifier made for this test alone.
  const CLSID unknown = {0x6b1f7a52, 0x1d0e, 0x4c57, {0x9a, 0x33, 0x52, 0x0f, 0x6e, 0x11, 0x8d, 0x04}};
  EXPECT_EQ(win::RegisteredInprocServer(unknown), L"");
}

TEST(RegisteredInprocServer, ExpandsEnvironmentReferences) {
  const CLSID clsid = {0x6b1f7a53, 0x1d0e, 0x4c57, {0x9a, 0x33, 0x52, 0x0f, 0x6e, 0x11, 0x8d, 0x04}};
  const char kClassKey[] = "CLSID\\{6B1F7A53-1D0E-4C57-9A33-520F6E118D04}";
  {
    win::RegistryKey key;
    ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, (std::string(kClassKey) + "\\InprocServer32").c_str(),
                         KEY_ALL_ACCESS),
              ERROR_SUCCESS);
    const char server[] = "%SystemRoot%\\kit.dll";
    RegSetValueExA(key.Get(), nullptr, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(server),
                   sizeof server);
  }
  wchar_t root[MAX_PATH] = {};
  GetEnvironmentVariableW(L"SystemRoot", root, MAX_PATH);
  EXPECT_EQ(win::RegisteredInprocServer(clsid), std::wstring(root) + L"\\kit.dll");
  RegDeleteTreeA(HKEY_CLASSES_ROOT, kClassKey);
}

}  // namespace
