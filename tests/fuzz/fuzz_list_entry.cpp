// List entry references, line by line, resolved once against an in-memory
// file system and once through the listing cache over it: the cache must
// never change an answer or a rewritten reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../unit/portable/fake_file_system.h"
#include "playlists/file_probe_cache.h"
#include "playlists/list_entry.h"

namespace {

FakeFileSystem& Files() {
  static FakeFileSystem* files = [] {
    auto* made = new FakeFileSystem;
    for (const char* path : {"C:\\M\\a.swf", "C:\\M\\B.SWF", "C:\\M\\sub\\", "C:\\M\\sub\\c.swf", "C:\\M\\x.jpg\\",
                             "C:\\B\\sample\\a.swf", "C:\\S\\s.swf", "C:\\S\\a=b.swf", "rel.swf", "C:\\M\\nul"}) {
      made->Add(path);
    }
    return made;
  }();
  return *files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ListEntryFolders folders{"C:\\B\\sample\\", "C:\\S\\"};
  FakeFileSystem& files = Files();
  // The fake counts and keeps every question; kept from run to run, the
  // record grew until the fuzzer ran out of memory.
  files.asked.clear();
  files.fileQuestions = files.folderQuestions = 0;
  CachedFileProbe cache(files, files);
  // The fixture's folders past the listing threshold, so that the answers
  // from listings are the ones compared.
  for (const char* folder : {"C:\\", "C:\\M\\", "C:\\M\\sub\\", "C:\\B\\sample\\", "C:\\S\\"}) {
    for (size_t i = 0; i < kListingThreshold; ++i) cache.FileExists(folder + std::to_string(i));
  }
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string direct = input.substr(start, end - start);
    std::string cached = direct;
    const bool directResult = ResolveListEntry(direct, files, folders);
    const bool cachedResult = ResolveListEntry(cached, cache, folders);
    if (directResult != cachedResult || direct != cached) std::abort();
    if (EntryFolderExists(files, direct) != EntryFolderExists(cache, direct)) std::abort();
    start = end + 1;
  }
  return 0;
}
