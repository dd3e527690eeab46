// What a process holds, read from outside it as a task manager would: its
// handles, private bytes, working set and GDI/USER objects. Under Wine some
// answers are stubs (0): handles then come from the system's handle table,
// and memory from Linux's /proc of the process (resident anonymous memory as
// private bytes), with the process's open Unix files as one more figure.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace soak {

struct ProcessFigures {
  bool ok = false;
  DWORD handles = 0;
  uint64_t privateBytes = 0;
  uint64_t workingSet = 0;
  DWORD gdiObjects = 0;
  DWORD userObjects = 0;
  long unixFiles = -1;  // -1: not under Wine
};

class ProcessWatch {
 public:
  // exePath: the program's full path, to find its Linux process under Wine.
  ProcessWatch(DWORD processId, std::string exePath);
  ProcessFigures Read();
  // Where the memory figures come from, for the table's heading.
  const char* MemorySource() const { return unixPid_ > 0 ? "Linux /proc (RssAnon, VmRSS)" : "GetProcessMemoryInfo"; }

 private:
  long FindUnixPid() const;

  DWORD processId_;
  std::string exePath_;
  long unixPid_ = 0;  // 0: not looked for yet; -1: none
};

}  // namespace soak
