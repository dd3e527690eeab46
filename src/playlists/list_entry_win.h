// List entries against the real file system. Win32 code resolves a single
// reference (the preview picture, the banner picture) with the one-argument
// ResolveListEntry below; list building uses Win32FileSystem behind a
// CachedFileProbe.
#pragma once

#include <string>
#include <vector>

#include "playlists/file_probe_cache.h"
#include "playlists/list_entry.h"

class Win32FileSystem : public FileSystemProbe, public FolderLister {
 public:
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask) override;
  bool ReadSmallFile(const std::string& path, std::string& content) override;
  FolderSnapshot ListFolder(const std::string& folder) override;
};

// InstallFolder + "sample\" and SaverFolder, as LocateSettings found them.
ListEntryFolders SaverListEntryFolders();

// Resolves reference in place against the real file system and the saver's
// fallback folders; true when it is usable. Call after LocateSettings.
bool ResolveListEntry(std::string& reference);
