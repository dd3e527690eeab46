// An in-memory file system for the list tests: names compare without regard
// to the case of A-Z, as on Windows; every question is counted.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "playlists/file_probe_cache.h"
#include "playlists/list_entry.h"

class FakeFileSystem : public FileSystemProbe, public FolderLister {
 public:
  // path ends in "\" for a folder; the folders above are made too.
  void Add(const std::string& path, const std::string& content = "") {
    std::string rest = path;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size()) entries_[AsciiLower(rest.substr(0, i))] = {rest.substr(0, i), true, ""};
    }
    const bool folder = !path.empty() && path.back() == '\\';
    const std::string bare = folder ? path.substr(0, path.size() - 1) : path;
    if (entries_.count(AsciiLower(bare)) == 0) order_.push_back(AsciiLower(bare));
    entries_[AsciiLower(bare)] = {bare, folder, content};
  }

  bool FileExists(const std::string& path) override {
    ++fileQuestions;
    asked.push_back(path);
    const Entry* entry = Find(path);
    return entry && !entry->folder;
  }
  bool FolderExists(const std::string& path) override {
    ++folderQuestions;
    asked.push_back(path);
    std::string bare = Normal(path);
    if (!bare.empty() && bare.back() == '\\') bare.pop_back();
    const Entry* entry = Find(bare);
    return entry && entry->folder;
  }
  // Masks of the form "*.ext" only; files in the order they were added.
  std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask) override {
    std::vector<std::string> names;
    const std::string prefix = AsciiLower(folder);
    const std::string ext = AsciiLower(mask.substr(1));
    for (const std::string& key : order_) {
      const auto it = entries_.find(key);
      if (it == entries_.end() || it->second.folder) continue;
      if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
      if (key.find('\\', prefix.size()) != std::string::npos) continue;
      if (!EndsWith(key, ext)) continue;
      names.push_back(it->second.path.substr(folder.size()));
    }
    return names;
  }
  bool ReadSmallFile(const std::string& path, std::string& content) override {
    const Entry* entry = Find(path);
    if (!entry || entry->folder) return false;
    content = entry->content;
    return true;
  }
  FolderSnapshot ListFolder(const std::string& folder) override {
    ++listings;
    FolderSnapshot snapshot;
    std::string bare = Normal(folder);
    if (!bare.empty() && bare.back() == '\\') bare.pop_back();
    const Entry* self = Find(bare);
    // "" is the current folder, where relative names live.
    if (!folder.empty() && (!self || !self->folder)) {
      snapshot.state = FolderSnapshot::State::Missing;
      return snapshot;
    }
    snapshot.state = FolderSnapshot::State::Listed;
    snapshot.longestPath = 259;
    const std::string prefix = AsciiLower(Normal(folder));
    for (const auto& [key, entry] : entries_) {
      if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
      if (key.find('\\', prefix.size()) != std::string::npos) continue;
      snapshot.entries.push_back({entry.path.substr(folder.size()), entry.folder});
    }
    return snapshot;
  }

  size_t fileQuestions = 0;
  size_t folderQuestions = 0;
  size_t listings = 0;
  std::vector<std::string> asked;  // every path of FileExists and FolderExists

 private:
  struct Entry {
    std::string path;
    bool folder = false;
    std::string content;
  };
  // "/" separates folders as "\\" does.
  static std::string Normal(std::string path) {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
  const Entry* Find(const std::string& path) const {
    const auto it = entries_.find(AsciiLower(Normal(path)));
    return it == entries_.end() ? nullptr : &it->second;
  }

  std::map<std::string, Entry> entries_;
  std::vector<std::string> order_;
};
