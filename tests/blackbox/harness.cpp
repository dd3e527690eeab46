/*
 * Gives the black-box tests their tools: paths beside the test binary, whole-file reads and
 * writes, window lookups, a polling wait, a launched saver process, and screen captures.
 * SaverProcess starts a saver with CreateProcessA, and its window waits scan EnumWindows through
 * WaitUntil, which also pumps this thread's messages so windows the test made keep answering. A
 * capture is asked for by dropping a request file into the folder named by
 * FLASHSAVER_SCREEN_REQUESTS, with Wine's path functions translating both ways; ScreenImage then
 * decodes the returned bitmap into top-down pixels.
 */
#include "harness.h"

#include <cstdio>
#include <string>

namespace bb {

// Keeps the trailing backslash: for "C:\b\t.exe", find_last_of finds the last backslash and +1
// keeps it, giving "C:\b\".
std::string BuildFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string SaverExe() { return BuildFolder() + "flashsaver.scr"; }

// CreateDirectoryA's result is ignored, so a folder that already exists is fine and the path is
// returned either way.
std::string ScreenshotFolder() {
  const std::string folder = BuildFolder() + "screenshots\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// The condition is checked before the deadline, so one true at the last look still counts; with ms
// 20000 and pollMs 100 that is about 200 looks.
bool WaitUntil(const std::function<bool()>& cond, DWORD ms, DWORD pollMs) {
  const ULONGLONG deadline = GetTickCount64() + ms;
  for (;;) {
    if (cond()) return true;
    if (GetTickCount64() >= deadline) return false;
    // Keep our own windows (if any) responsive while waiting.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(pollMs);
  }
}

// Sharing read and write lets a file another process holds open for writing still be read; a
// missing or unopenable file gives the same empty string as an empty file.
std::string ReadFileBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// CREATE_ALWAYS creates or truncates; true only when every byte went in, and a failed write may
// leave a partial file behind.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// The folder must end in a backslash, since "*" is appended directly; "." and ".." are dropped so
// callers can count entries, and a missing folder gives an empty list.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = data.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return names;
}

// EnumChildWindows visits all descendants, not only direct children; the callback always continues
// but records only the first match, so with duplicate IDs the first in enumeration order wins, and
// null means none.
HWND ControlById(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (GetDlgCtrlID(hwnd) == s->id && !s->found) s->found = hwnd;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The send returns once the window's thread has got through the messages queued before it;
// SMTO_ABORTIFHUNG and the 5 s cap keep a hung window from stalling the test.
void Settle(HWND window) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

// To another thread's window SendNotifyMessageA returns at once, so a click that opens a modal box
// does not block the caller.
void Click(HWND control) { SendNotifyMessageA(control, BM_CLICK, 0, 0); }

// Builds a 24-bit bottom-up BMP in memory with rows padded to four bytes: width 5 gives 15 bytes,
// stride 16. Pixels are written blue, green, red, and since every row is the same the bottom-up
// order does not matter.
std::string SolidBitmap(int width, int height, COLORREF color) {
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = static_cast<DWORD>(stride * height);
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
  bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
  std::string row(static_cast<size_t>(stride), '\0');
  for (int x = 0; x < width; ++x) {
    row[x * 3] = static_cast<char>(GetBValue(color));
    row[x * 3 + 1] = static_cast<char>(GetGValue(color));
    row[x * 3 + 2] = static_cast<char>(GetRValue(color));
  }
  for (int y = 0; y < height; ++y) bytes += row;
  return bytes;
}

// CopyFileA's result is not checked, so a failed copy shows up only when the saver cannot be
// started.
InstalledSaver::InstalledSaver(const std::string& name) : name_(name) {
  CopyFileA(SaverExe().c_str(), ScrPath().c_str(), FALSE);
}

// The executable is quoted so a path with spaces survives; an empty working folder means the child
// inherits this one. On failure info_ is zeroed, so Running and WaitForExit return false and
// ExitCode returns STILL_ACTIVE.
SaverProcess::SaverProcess(const std::string& exe, const std::string& arguments,
                           const std::string& workingFolder) {
  std::string commandLine = "\"" + exe + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  STARTUPINFOA startup = {sizeof(startup)};
  if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info_)) {
    info_ = {};
    return;
  }
  // Waits up to 5 s for the new process to become idle for input.
  WaitForInputIdle(info_.hProcess, 5000);
}

// A saver still running here is killed, so a failed assertion leaves no process behind.
SaverProcess::~SaverProcess() {
  Terminate();
  if (info_.hThread) CloseHandle(info_.hThread);
  if (info_.hProcess) CloseHandle(info_.hProcess);
}

bool SaverProcess::Running() const {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

// False both on timeout and when the process never started.
bool SaverProcess::WaitForExit(DWORD ms) {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0;
}

// GetExitCodeProcess also reports STILL_ACTIVE for a running process; crash codes sit at
// 0xC0000000 and up.
DWORD SaverProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (info_.hProcess) GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

void SaverProcess::Terminate() {
  if (Running()) {
    // Exit code 99, then up to 10 s for the process to be gone.
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, 10000);
  }
}

// EnumWindows lists top-level windows only, matched to the saver by process id.
std::vector<HWND> SaverProcess::Windows(bool visibleOnly) const {
  struct Search {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND> found;
  } search{info_.dwProcessId, visibleOnly, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == s->pid && (!s->visibleOnly || IsWindowVisible(hwnd))) s->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND SaverProcess::WaitForWindow(const std::function<bool(HWND)>& match, DWORD ms) const {
  HWND result = nullptr;
  WaitUntil(
      [&] {
        for (HWND hwnd : Windows()) {
          if (match(hwnd)) {
            result = hwnd;
            return true;
          }
        }
        // Ends the wait early once the process has exited, so result stays null.
        return !Running();
      },
      ms);
  return result;
}

HWND SaverProcess::WaitForWindowOfClass(const std::string& className, DWORD ms) const {
  return WaitForWindow([&](HWND hwnd) { return ClassName(hwnd) == className; }, ms);
}

// Polls every 5 ms to catch short-lived windows; sawWindow is set if any look found one, but a
// window that opens and closes between looks is missed.
bool SaverProcess::WaitForExitWithoutWindow(DWORD ms, bool& sawWindow) {
  sawWindow = false;
  const bool exited = WaitUntil(
      [&] {
        if (!Windows().empty()) sawWindow = true;
        return !Running();
      },
      ms, 5);
  return exited;
}

// Text is cut at 1023 characters; a hung window or a timeout leaves it empty.
std::string WindowText(HWND window) {
  char text[1024] = {};
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  return text;
}

std::string ClassName(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

RECT WindowRectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

RECT ClientRectOnScreen(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  // Mapping two points converts both corners of the client rectangle to screen coordinates.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

namespace {

// Wine's mapping between its drive paths and the Unix file system.
std::string UnixPathOf(const std::string& windowsPath) {
  using ToUnixFn = char*(CDECL*)(LPCWSTR);
  // Looked up once; where kernel32 has no such export the pointer is null and every call returns
  // empty.
  static const auto toUnix = reinterpret_cast<ToUnixFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return std::string();
  wchar_t wide[MAX_PATH * 2] = {};
  MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH * 2);
  char* unixPath = toUnix(wide);
  if (!unixPath) return std::string();
  std::string result = unixPath;
  // The returned string is on the process heap and freed here.
  HeapFree(GetProcessHeap(), 0, unixPath);
  return result;
}

std::string WindowsPathOf(const std::string& unixPath) {
  using ToDosFn = WCHAR*(CDECL*)(LPCSTR);
  static const auto toDos = reinterpret_cast<ToDosFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
  if (!toDos) return std::string();
  WCHAR* wide = toDos(unixPath.c_str());
  if (!wide) return std::string();
  char path[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, path, sizeof(path), nullptr, nullptr);
  HeapFree(GetProcessHeap(), 0, wide);
  return path;
}

// Asks the screen server for a capture written to path; true once it is there.
bool RequestCapture(const std::string& path) {
  char folder[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("FLASHSAVER_SCREEN_REQUESTS", folder, MAX_PATH)) return false;
  const std::string requests = WindowsPathOf(folder);
  const std::string unixTarget = UnixPathOf(path);
  if (requests.empty() || unixTarget.empty()) return false;
  // The old file goes first so the wait below can only see the new capture.
  DeleteFileA(path.c_str());
  static unsigned counter = 0;
  char name[64];
  // A process id plus a counter, as "\1234-1.req", keeps request names apart within and across
  // test processes; the file's content is the Unix target path.
  snprintf(name, sizeof(name), "\\%lu-%u.req", GetCurrentProcessId(), ++counter);
  if (!WriteFileBytes(requests + name, unixTarget)) return false;
  return WaitUntil([&] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 15000);
}

uint32_t ReadLe(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  // Little-endian: bytes are shifted in from the highest, so 36 00 00 00 reads as 54; the caller
  // must keep at + bytes inside b.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace

bool ScreenImage::Capture(const std::string& keepAsBmp) {
  const std::string path =
      keepAsBmp.empty() ? ScreenshotFolder() + "capture-" + std::to_string(GetCurrentProcessId()) + ".bmp"
                        : keepAsBmp;
  width_ = height_ = 0;
  pixels_.clear();
  if (!RequestCapture(path)) return false;
  const std::string b = ReadFileBytes(path);
  if (keepAsBmp.empty()) DeleteFileA(path.c_str());
  // 54 bytes are the 14-byte file header and 40-byte info header; offsets 10, 18, 22 and 28 read
  // the pixel offset, width, height and bit count.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t offset = ReadLe(b, 10, 4);
  const int32_t width = static_cast<int32_t>(ReadLe(b, 18, 4));
  const int32_t rawHeight = static_cast<int32_t>(ReadLe(b, 22, 4));
  const int bits = static_cast<int>(ReadLe(b, 28, 2));
  if (width <= 0 || rawHeight == 0 || (bits != 24 && bits != 32)) return false;
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  // Rows pad to four bytes: width 3 at 24 bits is 9 bytes, stride 12.
  const size_t stride = ((static_cast<size_t>(width) * bits / 8) + 3) & ~size_t{3};
  if (offset + stride * height > b.size()) return false;
  pixels_.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // A negative height means top-down rows; otherwise the file is bottom-up and image row y is
    // file row height-1-y.
    const size_t row = offset + stride * (rawHeight < 0 ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const size_t at = row + static_cast<size_t>(x) * (bits / 8);
      pixels_[static_cast<size_t>(y) * width + x] =
          RGB(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]),
              static_cast<unsigned char>(b[at]));
    }
  }
  // Set only on success, so a failed capture leaves both sizes zero and Pixel returns CLR_INVALID.
  width_ = width;
  height_ = height;
  return true;
}

COLORREF ScreenImage::Pixel(int x, int y) const {
  // The X display's origin is the virtual screen's top-left corner.
  x -= GetSystemMetrics(SM_XVIRTUALSCREEN);
  y -= GetSystemMetrics(SM_YVIRTUALSCREEN);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

bool SaveScreenshot(const std::string& path) {
  ScreenImage image;
  return image.Capture(path);
}

COLORREF ScreenPixel(int x, int y) {
  ScreenImage image;
  // Takes a whole capture for each pixel asked for.
  if (!image.Capture()) return CLR_INVALID;
  return image.Pixel(x, y);
}

ForegroundWindow::ForegroundWindow() {
  hwnd_ = CreateWindowExA(0, "STATIC", "blackbox foreground", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                          10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(hwnd_);
  // Waits up to 3 s and goes on even if the window never became foreground.
  WaitUntil([&] { return GetForegroundWindow() == hwnd_; }, 3000);
}

ForegroundWindow::~ForegroundWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

}  // namespace bb
