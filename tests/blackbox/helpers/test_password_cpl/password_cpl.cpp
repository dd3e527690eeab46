// VerifyScreenSavePwd as the test wants it: it writes what it sees to the file
// named by FLASHSAVER_TEST_PASSWORD_LOG, stays "open" like a modal dialog for
// FLASHSAVER_TEST_PASSWORD_WAIT ms (dispatching the caller's messages, so its
// timers tick), and accepts when FLASHSAVER_TEST_PASSWORD_ANSWER is 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Env(const char* name) {
  char value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::string(value, length) : std::string();
}

void Log(const std::string& line) {
  const std::string path = Env("FLASHSAVER_TEST_PASSWORD_LOG");
  if (path.empty()) return;
  if (FILE* file = std::fopen(path.c_str(), "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

// The thread's cursor counter, left as it was.
int CursorCount() {
  const int lowered = ShowCursor(FALSE);
  ShowCursor(TRUE);
  return lowered + 1;
}

void StayOpen(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

extern "C" BOOL WINAPI VerifyScreenSavePwd(HWND window) {
  char windowClass[64] = {};
  GetClassNameA(window, windowClass, sizeof(windowClass));
  Log(std::string("verify ") + windowClass + " cursor " + std::to_string(CursorCount()));
  const std::string wait = Env("FLASHSAVER_TEST_PASSWORD_WAIT");
  StayOpen(wait.empty() ? 500 : static_cast<DWORD>(std::atoi(wait.c_str())));
  const bool accept = Env("FLASHSAVER_TEST_PASSWORD_ANSWER") == "1";
  Log(std::string("answer ") + (accept ? "1" : "0") + " cursor " + std::to_string(CursorCount()));
  return accept ? TRUE : FALSE;
}
