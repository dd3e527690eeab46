#include "playlists/list_entry_win.h"

#include <windows.h>

#include "common/file_read_win.h"
#include "common/files_win.h"
#include "common/scoped_win.h"
#include "common/text_win.h"
#include "settings/settings_location.h"

namespace {

// An Internet shortcut is a few hundred bytes; a larger file with the same
// extension is something else and is not read whole into memory.
constexpr size_t kLargestSmallFile = 4 * 1024 * 1024;

// The code page the ANSI file functions convert names with.
UINT FileNameCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

bool StartsWithDrive(const std::string& path) {
  return path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

}  // namespace

bool Win32FileSystem::FileExists(const std::string& path) {
  if (path.empty() || HasWildcard(path)) return false;
  WIN32_FIND_DATAA found;
  if (!win::ScopedFindHandle(FindFirstFileA(path.c_str(), &found))) return false;
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::FolderExists(const std::string& path) {
  if (path.empty() || HasWildcard(path)) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> Win32FileSystem::ListFiles(const std::string& folder, const std::string& mask) {
  std::vector<std::string> names;
  ListFolderFiles(folder, mask, names, true);
  return names;
}

bool Win32FileSystem::ReadSmallFile(const std::string& path, std::string& content) {
  return win::ReadWholeFile(path, kLargestSmallFile, content) == win::FileRead::kRead;
}

FolderSnapshot Win32FileSystem::ListFolder(const std::string& folder) {
  FolderSnapshot snapshot;
  const UINT codePage = FileNameCodePage();
  const std::wstring pattern = win::Widen(folder + "*", codePage);
  if (pattern.empty()) return snapshot;

  WIN32_FIND_DATAW found;
  const win::ScopedFindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                                      FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!search) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
      snapshot.state = FolderSnapshot::State::Listed;  // an empty drive root
    } else if (error == ERROR_PATH_NOT_FOUND && StartsWithDrive(folder)) {
      snapshot.state = FolderSnapshot::State::Missing;
    }
    return snapshot;
  }
  do {
    if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0) continue;
    // A name the code page cannot spell is one the ANSI file functions would
    // not find under any 8-bit text (the system would put look-alikes in).
    const std::optional<std::string> name = win::NarrowExactly(found.cFileName, codePage);
    if (!name) continue;
    snapshot.entries.push_back({*name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(search.Get(), &found));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  if (!complete) {
    snapshot.entries.clear();
    return snapshot;
  }
  snapshot.state = FolderSnapshot::State::Listed;

  // The ANSI functions refuse paths of MAX_PATH characters or more, counted
  // both as given and once made absolute; stay well inside both.
  char full[MAX_PATH * 2];
  const DWORD fullLength = GetFullPathNameA(folder.empty() ? "." : folder.c_str(), sizeof(full), full, nullptr);
  if (fullLength == 0 || fullLength >= sizeof(full)) {
    snapshot.state = FolderSnapshot::State::Unknown;
    return snapshot;
  }
  const size_t absolute = fullLength + (folder.empty() ? 1 : 0);
  const size_t growth = absolute > folder.size() ? absolute - folder.size() : 0;
  const size_t limit = MAX_PATH - 16;
  snapshot.longestPath = growth < limit ? limit - growth : 0;
  return snapshot;
}

ListEntryFolders SaverListEntryFolders() { return {InstallFolder + "sample\\", SaverFolder}; }

bool ResolveListEntry(std::string& reference) {
  Win32FileSystem files;
  return ResolveListEntry(reference, files, SaverListEntryFolders());
}
