// A fresh folder below the system's temporary folder, removed with everything
// in it when the test ends.
#pragma once

#include <windows.h>

#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Ends in "\".
  const std::string& Path() const { return path_; }
  // Creates a file (and its folders) below the folder; returns its full path.
  std::string AddFile(const std::string& relative, const std::string& content = "x",
                      DWORD attributes = FILE_ATTRIBUTE_NORMAL) const;
  std::string AddFolder(const std::string& relative) const;

 private:
  std::string path_;
};
