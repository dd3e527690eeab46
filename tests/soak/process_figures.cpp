#include "process_figures.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "harness.h"

namespace soak {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "Name:   1234 kB" of /proc/<pid>/status, in bytes.
uint64_t StatusKb(const std::string& status, const char* name) {
  const size_t at = status.find(std::string("\n") + name + ":");
  if (at == std::string::npos) return 0;
  return std::strtoull(status.c_str() + at + std::char_traits<char>::length(name) + 2, nullptr, 10) * 1024;
}

long CountEntries(const std::string& folder) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return -1;
  long count = 0;
  do {
    if (data.cFileName[0] != '.') ++count;
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return count;
}

using QuerySystem = NTSTATUS(NTAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

QuerySystem QuerySystemInformation() {
  return reinterpret_cast<QuerySystem>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
}

// The process's entries in the system's handle table. Wine answers 0 to
// GetProcessHandleCount for another process, and its process list gives the
// size of the process's handle table (a power of two), not the handles in it.
DWORD HandlesFromSystemTable(DWORD processId) {
  const QuerySystem query = QuerySystemInformation();
  if (!query) return 0;
  std::vector<uint8_t> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status = query(SystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == 0) break;
    if (buffer.size() >= (64u << 20)) return 0;
    buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
  }
  const auto* table = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
  DWORD count = 0;
  for (ULONG i = 0; i < table->Count; ++i) {
    if (table->Handle[i].OwnerPid == processId) ++count;
  }
  return count;
}

}  // namespace

ProcessWatch::ProcessWatch(DWORD processId, std::string exePath)
    : processId_(processId), exePath_(Lower(std::move(exePath))) {}

// Under Wine the Linux process shows the Windows command line: the one that
// starts with the program's path.
long ProcessWatch::FindUnixPid() const {
  if (GetFileAttributesA("Z:\\proc\\self") == INVALID_FILE_ATTRIBUTES) return -1;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA("Z:\\proc\\*", &data);
  if (find == INVALID_HANDLE_VALUE) return -1;
  long found = -1;
  do {
    if (!std::isdigit(static_cast<unsigned char>(data.cFileName[0]))) continue;
    std::string command = bb::ReadFileBytes(std::string("Z:\\proc\\") + data.cFileName + "\\cmdline");
    command = Lower(command.substr(0, command.find('\0')));
    if (command == exePath_ || command == "\"" + exePath_ + "\"") {
      found = std::atol(data.cFileName);
      break;
    }
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return found;
}

ProcessFigures ProcessWatch::Read() {
  ProcessFigures figures;
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId_);
  if (!process) return figures;
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof(memory);
  figures.ok = GetProcessHandleCount(process, &figures.handles) &&
               GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory));
  figures.privateBytes = memory.PrivateUsage;
  figures.workingSet = memory.WorkingSetSize;
  figures.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  figures.userObjects = GetGuiResources(process, GR_USEROBJECTS);
  CloseHandle(process);

  if (figures.handles == 0) figures.handles = HandlesFromSystemTable(processId_);
  if (unixPid_ == 0) unixPid_ = FindUnixPid();
  if (unixPid_ > 0) {
    const std::string folder = "Z:\\proc\\" + std::to_string(unixPid_);
    const std::string status = bb::ReadFileBytes(folder + "\\status");
    if (!status.empty()) {
      figures.privateBytes = StatusKb(status, "RssAnon");
      figures.workingSet = StatusKb(status, "VmRSS");
      figures.unixFiles = CountEntries(folder + "\\fd");
    }
  }
  return figures;
}

}  // namespace soak
