// The black-box driver's toolkit: installs a saver under its own name in a
// temporary folder, starts it with a command line, waits for its windows or its
// exit (polling with a deadline, never a bare sleep), and always ends what it
// started.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace bb {

// The folder of the driver and of flashsaver.scr, ending in "\".
std::string BuildFolder();
std::string SaverExe();
// Where tests put screenshots (BMP; make converts them), ending in "\".
std::string ScreenshotFolder();

// Polls cond every pollMs until it holds or ms have passed.
bool WaitUntil(const std::function<bool()>& cond, DWORD ms, DWORD pollMs = 20);

std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// A small solid 24-bit BMP file, the oldest format every loader knows.
std::string SolidBitmap(int width, int height, COLORREF color);

// The names in a folder (ending in "\"), without "." and "..".
std::vector<std::string> FolderNames(const std::string& folder);

// Another process's windows from outside: a child control by its identifier
// (found at any depth), a wait until a window has handled what was sent to
// it, and a click sent without waiting, so that a modal box it opens never
// blocks the driver.
HWND ControlById(HWND parent, int id);
void Settle(HWND window);
void Click(HWND control);

// A copy of flashsaver.scr under "<name>.scr" with "<name>.002" beside it.
class InstalledSaver {
 public:
  explicit InstalledSaver(const std::string& name = "Night Sky");
  const std::string& Folder() const { return folder_.Path(); }
  const std::string& Name() const { return name_; }
  std::string ScrPath() const { return Folder() + name_ + ".scr"; }
  std::string SettingsPath() const { return Folder() + name_ + ".002"; }
  void WriteSettings(const std::string& text) const { WriteFileBytes(SettingsPath(), text); }
  std::string ReadSettings() const { return ReadFileBytes(SettingsPath()); }
  std::string AddFile(const std::string& relative, const std::string& content) const {
    return folder_.AddFile(relative, content);
  }

 private:
  TempFolder folder_;
  std::string name_;
};

class SaverProcess {
 public:
  // Starts exe with the arguments (the program name is added in front).
  SaverProcess(const std::string& exe, const std::string& arguments,
               const std::string& workingFolder = std::string());
  ~SaverProcess();
  SaverProcess(const SaverProcess&) = delete;
  SaverProcess& operator=(const SaverProcess&) = delete;

  bool Started() const { return info_.hProcess != nullptr; }
  DWORD Id() const { return info_.dwProcessId; }
  bool Running() const;
  bool WaitForExit(DWORD ms);
  DWORD ExitCode() const;
  void Terminate();

  // Top-level windows of the process (visible ones only, unless asked).
  std::vector<HWND> Windows(bool visibleOnly = true) const;
  HWND WaitForWindow(const std::function<bool(HWND)>& match, DWORD ms) const;
  HWND WaitForWindowOfClass(const std::string& className, DWORD ms) const;
  // Waits for the process's exit and records whether a visible window of it
  // was seen meanwhile.
  bool WaitForExitWithoutWindow(DWORD ms, bool& sawWindow);

 private:
  PROCESS_INFORMATION info_ = {};
};

std::string WindowText(HWND window);
std::string ClassName(HWND window);
RECT WindowRectOf(HWND window);
RECT ClientRectOnScreen(HWND window);

// The display as the X server shows it. Wine's screen device context reads
// back black, so captures come from the X side (tools/screen-server.sh, which
// tools/wine-env.sh starts) and take a few hundred milliseconds each.
class ScreenImage {
 public:
  bool Capture(const std::string& keepAsBmp = std::string());
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour at a point of the virtual screen (COLORREF layout); -1 outside.
  COLORREF Pixel(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};

// Writes the whole display as a BMP (tools/screenshots.sh turns it into PNG).
bool SaveScreenshot(const std::string& path);
// The colour at a screen point, from a fresh capture.
COLORREF ScreenPixel(int x, int y);

// Taking the foreground away from other processes is refused without input:
// a window of ours that is in front before a show starts.
class ForegroundWindow {
 public:
  ForegroundWindow();
  ~ForegroundWindow();
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace bb
