// The play lists of the start sequence, built from the loaded settings file
// against the real file system.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Fills list (one of the five lists of SaverSetting, which decides its rules)
// from the list section of the settings file. Call after LoadSettings.
void BuildPlayList(const std::string& section, std::vector<std::string>& list);
// Shuffles the lists of SaverSetting whose sequence setting is 2.
void ApplyStartOrder();

// While one lives, the lists built share their folder listings: the five
// lists of the start sequence mostly name the same few folders. Files are not
// looked at again while it lives, so keep it to one start-up.
class SharedFolderListings {
 public:
  SharedFolderListings();
  ~SharedFolderListings();
  SharedFolderListings(const SharedFolderListings&) = delete;
  SharedFolderListings& operator=(const SharedFolderListings&) = delete;

  struct Listings;  // the file system behind the shared listings

 private:
  std::unique_ptr<Listings> listings_;
};
