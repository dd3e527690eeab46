// List entry references: one stored reference (a web address, a folder or a
// file, possibly behind a marker such as "(File) ") made into something the
// saver can use directly, rewritten in place.
//
// Portable: the file system is reached through FileSystemProbe. Win32 code
// calls the one-argument ResolveListEntry of playlists/list_entry_win.h, which
// uses the real file system and the saver's two fallback folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What list building needs to know about the file system. Paths are the
// system's 8-bit strings; folders may or may not end in "\".
class FileSystemProbe {
 public:
  virtual ~FileSystemProbe() = default;

  // A directory search for path finds an entry and the first entry found is
  // not a folder (so 8.3 names, names the system trims, hidden and system
  // files all count; a folder never does).
  virtual bool FileExists(const std::string& path) = 0;
  // The path's attributes can be read and carry the folder attribute; a
  // trailing "\" is allowed.
  virtual bool FolderExists(const std::string& path) = 0;
  // The bare names of the files (never folders) of folder that match mask,
  // hidden and system files included, in the order the file system gives them.
  virtual std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask) = 0;
  // The whole content of a small file; false when it cannot be read or is too
  // large to be what the caller expects.
  virtual bool ReadSmallFile(const std::string& path, std::string& content) = 0;
};

// The two folders a bare or misplaced file name is looked for in, in this
// order; each ends in "\".
struct ListEntryFolders {
  std::string sample;  // the install folder's "sample\" folder
  std::string saver;   // the folder of the running saver
};

// If reference begins with marker, the text after it (and with writeBack the
// reference becomes that text); otherwise the whole reference, unchanged.
std::string StripEntryPrefix(std::string& reference, std::string_view marker, bool writeBack);

// True when the path holds a character that a directory search takes as a
// wildcard. Such a path never names an existing file or folder: a search would
// match some other file.
bool HasWildcard(std::string_view path);

// The existence tests of list entries: the probe's answer, but never for a
// path with a wildcard.
bool EntryFileExists(FileSystemProbe& probe, const std::string& path);
bool EntryFolderExists(FileSystemProbe& probe, const std::string& path);

// Turns the stored reference into a usable web address, folder or file path
// and rewrites it in place (also, mostly, when the result is false; callers
// then discard it). True when the reference is usable.
bool ResolveListEntry(std::string& reference, FileSystemProbe& probe, const ListEntryFolders& folders);
