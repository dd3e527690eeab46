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

// The handle count of the system's process list (Wine fills it; its
// GetProcessHandleCount for another process answers 0).
DWORD HandlesFromProcessList(DWORD processId) {
  using Query = NTSTATUS(NTAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  std::vector<uint8_t> buffer(1 << 20);
  ULONG needed = 0;
  if (query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) != 0) return 0;
  size_t at = 0;
  for (;;) {
    const auto* info = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + at);
    if (reinterpret_cast<uintptr_t>(info->UniqueProcessId) == processId) return info->HandleCount;
    if (info->NextEntryOffset == 0) return 0;
    at += info->NextEntryOffset;
  }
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

  if (figures.handles == 0) figures.handles = HandlesFromProcessList(processId_);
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
