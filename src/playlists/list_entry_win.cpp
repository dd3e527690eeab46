#include "playlists/list_entry_win.h"

#include <windows.h>

#include "common/files_win.h"
#include "settings/settings_location.h"

namespace {

// An Internet shortcut is a few hundred bytes; a larger file with the same
// extension is something else and is not read whole into memory.
constexpr LONGLONG kLargestSmallFile = 4 * 1024 * 1024;

// The code page the ANSI file functions convert names with.
UINT FileNameCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

std::wstring Widen(const std::string& text, UINT codePage) {
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

// The 8-bit form of a listed name, or false when the ANSI file functions
// would not find the entry under any 8-bit text (the name needs characters
// the code page lacks, which the system would replace by look-alikes).
bool NarrowExactly(const wchar_t* wide, UINT codePage, std::string& narrow) {
  const int wideLength = static_cast<int>(wcslen(wide));
  if (wideLength == 0) return false;
  const bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8);
  BOOL usedDefault = FALSE;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int length = WideCharToMultiByte(codePage, flags, wide, wideLength, nullptr, 0, nullptr, usedDefaultOut);
  if (length <= 0 || usedDefault) return false;
  narrow.assign(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide, wideLength, &narrow[0], length, nullptr, usedDefaultOut);
  if (usedDefault) return false;
  return Widen(narrow, codePage) == std::wstring(wide, static_cast<size_t>(wideLength));
}

bool StartsWithDrive(const std::string& path) {
  return path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

}  // namespace

bool Win32FileSystem::FileExists(const std::string& path) {
  if (path.empty() || HasWildcard(path)) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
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
  content.clear();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart <= kLargestSmallFile;
  if (ok) {
    content.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = content.empty() || ReadFile(file, &content[0], static_cast<DWORD>(content.size()), &read, nullptr);
    content.resize(ok ? read : 0);
  }
  CloseHandle(file);
  return ok;
}

FolderSnapshot Win32FileSystem::ListFolder(const std::string& folder) {
  FolderSnapshot snapshot;
  const UINT codePage = FileNameCodePage();
  const std::wstring pattern = Widen(folder + "*", codePage);
  if (pattern.empty()) return snapshot;

  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
      snapshot.state = FolderSnapshot::State::Listed;  // an empty drive root
    } else if (error == ERROR_PATH_NOT_FOUND && StartsWithDrive(folder)) {
      snapshot.state = FolderSnapshot::State::Missing;
    }
    return snapshot;
  }
  std::string name;
  do {
    if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0) continue;
    if (!NarrowExactly(found.cFileName, codePage, name)) continue;
    snapshot.entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(search, &found));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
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
