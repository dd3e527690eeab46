#include "playlists/list_entry.h"

#include "common/text.h"

namespace {

// A stored key cannot hold "=", so the builder writes "**" in its place.
std::string RestoreEquals(const std::string& stored) {
  std::string text;
  text.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '*' && i + 1 < stored.size() && stored[i + 1] == '*') {
      text += '=';
      ++i;
    } else {
      text += stored[i];
    }
  }
  return text;
}

}  // namespace

std::string StripEntryPrefix(std::string& reference, std::string_view marker, bool writeBack) {
  if (!StartsWith(reference, marker)) return reference;
  std::string remainder = reference.substr(marker.size());
  if (writeBack) reference = remainder;
  return remainder;
}

bool HasWildcard(std::string_view path) {
  // Besides "*" and "?", the file system's directory search takes "<", ">"
  // and '"' as wildcards; none of them can be part of a real file name.
  return path.find_first_of("*?<>\"") != std::string_view::npos;
}

bool EntryFileExists(FileSystemProbe& probe, const std::string& path) {
  return !path.empty() && !HasWildcard(path) && probe.FileExists(path);
}

bool EntryFolderExists(FileSystemProbe& probe, const std::string& path) {
  return !path.empty() && !HasWildcard(path) && probe.FolderExists(path);
}

bool ResolveListEntry(std::string& reference, FileSystemProbe& probe, const ListEntryFolders& folders) {
  reference = RestoreEquals(reference);
  if (reference.empty()) return false;

  if (reference.find("://") != std::string::npos) {
    StripEntryPrefix(reference, "(URL) ", true);
    return true;
  }

  if (reference.back() == '\\') {
    if (EntryFolderExists(probe, reference)) return true;
    return EntryFolderExists(probe, StripEntryPrefix(reference, "(Favorites) ", true));
  }

  if (StartsWith(reference, "(URL) ")) {
    return EntryFileExists(probe, StripEntryPrefix(reference, "(URL) ", true));
  }
  if (StartsWith(reference, "(File) ")) {
    return EntryFileExists(probe, StripEntryPrefix(reference, "(File) ", true));
  }
  // Supporting files keep their marker: the list builder decides by it.
  if (StartsWith(reference, "(Resource) ")) {
    return EntryFileExists(probe, StripEntryPrefix(reference, "(Resource) ", false));
  }
  if (StartsWith(reference, "(External) ")) {
    return EntryFileExists(probe, StripEntryPrefix(reference, "(External) ", false));
  }

  if (EntryFileExists(probe, reference)) return true;

  // The builder's sample media and the saver's own folder stand in for
  // folders that exist only on the machine the saver was built on.
  const std::string name(FileNamePart(reference));
  if (name.empty()) return false;
  for (const std::string* folder : {&folders.sample, &folders.saver}) {
    std::string candidate = *folder + name;
    if (EntryFileExists(probe, candidate)) {
      reference = std::move(candidate);
      return true;
    }
  }
  return false;
}
