// The play lists of the start sequence, built from the loaded settings file
// against the real file system.
#pragma once

#include <string>
#include <vector>

#include "playlists/file_probe_cache.h"
#include "playlists/list_entry_win.h"
#include "playlists/play_list.h"

// The file system as the list builds of one start-up see it: the five lists
// mostly name the same few folders, so they share their folder listings.
// Files are not looked at again while it lives, so keep it to one start-up.
class SharedFolderListings {
 public:
  SharedFolderListings() = default;
  SharedFolderListings(const SharedFolderListings&) = delete;
  SharedFolderListings& operator=(const SharedFolderListings&) = delete;

  FileSystemProbe& Files() { return cache_; }

 private:
  Win32FileSystem system_;
  CachedFileProbe cache_{system_, system_};
};

// Fills list from the list section of the settings file by the rules of its
// kind. Call after LoadSettings.
void BuildPlayList(const std::string& section, PlayListKind kind, SharedFolderListings& listings,
                   std::vector<std::string>& list);
