// PwdChangePasswordA as the test wants it: one line with its arguments into
// the file named by FLASHSAVER_TEST_PASSWORD_LOG.
#include <windows.h>

#include <cstdio>

extern "C" DWORD WINAPI PwdChangePasswordA(LPCSTR provider, HWND window, DWORD a, DWORD b) {
  char path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("FLASHSAVER_TEST_PASSWORD_LOG", path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    if (FILE* file = std::fopen(path, "a")) {
      std::fprintf(file, "change %s %lld %lu %lu\n", provider ? provider : "(null)",
                   static_cast<long long>(reinterpret_cast<intptr_t>(window)), a, b);
      std::fclose(file);
    }
  }
  return 7;
}
