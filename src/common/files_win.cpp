#include "common/files_win.h"

#include <windows.h>
#include <shellapi.h>

#include "common/scoped_win.h"
#include "common/text.h"

void ListFolderFiles(const std::string& folder, const std::string& mask,
                     std::vector<std::string>& names, bool withExtensions) {
  names.clear();
  std::string pattern = folder;
  if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
  pattern += mask;

  WIN32_FIND_DATAA found;
  const win::ScopedFindHandle search(FindFirstFileA(pattern.c_str(), &found));
  if (!search) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == ".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (withExtensions) {
      names.push_back(name);
    } else {
      const size_t dot = name.rfind('.');
      names.push_back(dot == std::string::npos ? name : name.substr(0, dot));
    }
  } while (FindNextFileA(search.Get(), &found));
}

std::string ExePath() {
  // Long paths are rare but legal: grow the buffer until the name fits.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return std::string();
    path.resize(path.size() * 2);
  }
}

std::string ExeFolder() { return std::string(FolderPart(ExePath())); }

std::string ShellDisplayName(const std::string& path) {
  SHFILEINFOA info = {};
  if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME) == 0) return path;
  info.szDisplayName[sizeof(info.szDisplayName) - 1] = '\0';
  return info.szDisplayName;
}
