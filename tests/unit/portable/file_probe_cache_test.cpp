#include "playlists/file_probe_cache.h"

#include <gtest/gtest.h>

#include "fake_file_system.h"

namespace {

class FileProbeCacheTest : public ::testing::Test {
 protected:
  FileProbeCacheTest() {
    for (int i = 0; i < 1000; ++i) files.Add("C:\\M\\movie" + std::to_string(i) + ".swf");
    files.Add("C:\\M\\folder\\");
  }
  FakeFileSystem files;
  CachedFileProbe cache{files, files};
};

TEST_F(FileProbeCacheTest, OneListingAnswersAFolder) {
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(cache.FileExists("C:\\M\\movie" + std::to_string(i) + ".swf"));
  EXPECT_FALSE(cache.FileExists("C:\\M\\folder"));
  EXPECT_TRUE(cache.FolderExists("C:\\M\\folder\\"));
  EXPECT_TRUE(cache.FolderExists("C:\\M\\folder"));
  EXPECT_FALSE(cache.FolderExists("C:\\M\\movie7.swf"));
  // The first question went to the file system, the second listed the folder.
  EXPECT_EQ(files.listings, 1u);
  EXPECT_EQ(cache.FolderListings(), 1u);
  EXPECT_EQ(files.fileQuestions + files.folderQuestions, 1u);
}

TEST_F(FileProbeCacheTest, NamesTheListingDoesNotHoldGoToTheSystem) {
  cache.FileExists("C:\\M\\movie1.swf");
  cache.FileExists("C:\\M\\movie2.swf");
  ASSERT_EQ(files.listings, 1u);
  const struct {
    const char* path;
    bool exists;
  } cases[] = {
      {"C:\\M\\MOVIE3.SWF", true},   // another spelling: the system's case rules decide
      {"C:\\M\\missing.swf", false},  // maybe a short name the listing does not show
      {"C:\\M\\movie3.swf.", false},  // trimmed by the system (not by the fake)
      {"C:\\M\\movie3.swf ", false},
      {"C:\\M\\nul", false},
      {"C:\\M\\com1.swf", false},
      {"C:\\M\\movie3.swf:s", false},
      {"C:\\M\\.", false},
      {"C:\\M\\..", false},
  };
  for (const auto& c : cases) {
    files.asked.clear();
    EXPECT_EQ(cache.FileExists(c.path), c.exists) << c.path;
    EXPECT_EQ(files.asked, std::vector<std::string>{c.path});
    // Asked once: the answer is remembered.
    cache.FileExists(c.path);
    EXPECT_EQ(files.asked.size(), 1u) << c.path;
  }
}

TEST_F(FileProbeCacheTest, NothingExistsInAMissingFolder) {
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(cache.FileExists("C:\\Gone\\m" + std::to_string(i) + ".swf"));
  EXPECT_FALSE(cache.FolderExists("C:\\Gone\\sub\\"));
  EXPECT_EQ(files.fileQuestions + files.folderQuestions, 1u);
}

// A listing that says what the test wants it to say.
class ScriptedLister : public FolderLister {
 public:
  FolderSnapshot ListFolder(const std::string&) override { return snapshot; }
  FolderSnapshot snapshot;
};

TEST(FileProbeCache, WhatAListingCannotVouchForIsAsked) {
  FakeFileSystem files;
  ScriptedLister lister;
  lister.snapshot.state = FolderSnapshot::State::Listed;
  lister.snapshot.longestPath = 15;
  lister.snapshot.entries = {{"a.jpg", false},         {"A.JPG", true},     {"b.jpg", false}, {"c.jpg", false},
                             {"long name.jpg", false}, {"nul.jpg", false}, {"end.", false}};
  CachedFileProbe cache(files, lister);
  EXPECT_FALSE(cache.FileExists("C:\\D\\b.jpg"));  // asked: the folder is not listed yet
  EXPECT_TRUE(cache.FileExists("C:\\D\\c.jpg"));   // from the listing
  for (const char* path : {"C:\\D\\a.jpg", "C:\\D\\A.JPG", "C:\\D\\long name.jpg", "C:\\D\\nul.jpg",
                           "C:\\D\\end."}) {
    cache.FileExists(path);
  }
  // Two entries differ only in case, one path is too long, two names are
  // read otherwise by the system.
  EXPECT_EQ(files.asked, (std::vector<std::string>{"C:\\D\\b.jpg", "C:\\D\\a.jpg", "C:\\D\\A.JPG",
                                                   "C:\\D\\long name.jpg", "C:\\D\\nul.jpg", "C:\\D\\end."}));

  // A folder that could not be listed: every question asked.
  lister.snapshot.state = FolderSnapshot::State::Unknown;
  files.asked.clear();
  for (const char* path : {"C:\\E\\b.jpg", "C:\\E\\c.jpg", "C:\\E\\d.jpg"}) cache.FileExists(path);
  EXPECT_EQ(files.asked.size(), 3u);
}

}  // namespace
