#include "playlists/list_entry.h"

#include <gtest/gtest.h>

#include "fake_file_system.h"

namespace {

const ListEntryFolders kFolders{"C:\\Builder\\sample\\", "C:\\Savers\\"};

struct ResolveCase {
  const char* stored;
  bool usable;
  const char* resolved;
};

class ResolveListEntryTest : public ::testing::Test {
 protected:
  ResolveListEntryTest() {
    files.Add("C:\\Media\\movie.swf");
    files.Add("C:\\Media\\a=b.swf");
    files.Add("C:\\Media\\Pictures\\");
    files.Add("C:\\Builder\\sample\\both.swf");
    files.Add("C:\\Builder\\sample\\sample only.swf");
    files.Add("C:\\Savers\\both.swf");
    files.Add("C:\\Savers\\saver only.swf");
    files.Add("C:\\Savers\\Pictures");  // a file named like the folder above
    files.Add("C:\\Media\\Favs\\");
    files.Add("(Favorites) C:\\Literal\\");
  }
  FakeFileSystem files;
};

TEST_F(ResolveListEntryTest, FormsInTheirOrder) {
  const ResolveCase cases[] = {
      // Web addresses: never tested, "(URL) " dropped, other markers kept.
      {"http://example.com/a.swf", true, "http://example.com/a.swf"},
      {"(URL) http://example.com/a.swf", true, "http://example.com/a.swf"},
      {"http://example.com/q?a**1**2", true, "http://example.com/q?a=1=2"},
      {"(Resource) http://x/y", true, "(Resource) http://x/y"},
      {"(External) ftp://x/y\\", true, "(External) ftp://x/y\\"},
      // Folders.
      {"C:\\Media\\Pictures\\", true, "C:\\Media\\Pictures\\"},
      {"(Favorites) C:\\Media\\Favs\\", true, "C:\\Media\\Favs\\"},
      {"(Favorites) C:\\Missing\\", false, "C:\\Missing\\"},
      {"(Favorites) C:\\Literal\\", true, "(Favorites) C:\\Literal\\"},
      {"C:\\Missing\\", false, "C:\\Missing\\"},
      {"(File) C:\\Media\\Pictures\\", false, "(File) C:\\Media\\Pictures\\"},
      // Markers of files.
      {"(URL) C:\\Media\\movie.swf", true, "C:\\Media\\movie.swf"},
      {"(URL) C:\\Media\\missing.swf", false, "C:\\Media\\missing.swf"},
      {"(File) C:\\Media\\movie.swf", true, "C:\\Media\\movie.swf"},
      {"(File) C:\\Media\\missing.swf", false, "C:\\Media\\missing.swf"},
      {"(Resource) C:\\Media\\movie.swf", true, "(Resource) C:\\Media\\movie.swf"},
      {"(Resource) C:\\Media\\missing.swf", false, "(Resource) C:\\Media\\missing.swf"},
      {"(External) C:\\Media\\movie.swf", true, "(External) C:\\Media\\movie.swf"},
      {"(External) C:\\Media\\missing.swf", false, "(External) C:\\Media\\missing.swf"},
      // Markers are exact: another case or no blank is a plain path.
      {"(file) C:\\Media\\movie.swf", false, "(file) C:\\Media\\movie.swf"},
      {"(File)C:\\Media\\movie.swf", false, "(File)C:\\Media\\movie.swf"},
      {"(Favorites) C:\\Media\\movie.swf", false, "(Favorites) C:\\Media\\movie.swf"},
      // Plain paths and the two fallback folders, sample folder first.
      {"C:\\Media\\movie.swf", true, "C:\\Media\\movie.swf"},
      {"c:\\media\\MOVIE.SWF", true, "c:\\media\\MOVIE.SWF"},
      {"D:\\Elsewhere\\both.swf", true, "C:\\Builder\\sample\\both.swf"},
      {"D:\\Elsewhere\\saver only.swf", true, "C:\\Savers\\saver only.swf"},
      {"sample only.swf", true, "C:\\Builder\\sample\\sample only.swf"},
      {"X:sample only.swf", true, "C:\\Builder\\sample\\sample only.swf"},
      {"D:\\Elsewhere\\nowhere.swf", false, "D:\\Elsewhere\\nowhere.swf"},
      // A folder without its "\" is a file path: found only as a file.
      {"C:\\Media\\Pictures", true, "C:\\Savers\\Pictures"},
      {"C:\\Media\\Favs", false, "C:\\Media\\Favs"},
      // "**" stands for "=", left to right without overlap.
      {"C:\\Media\\a**b.swf", true, "C:\\Media\\a=b.swf"},
      {"C:\\Media\\a***b.swf", false, "C:\\Media\\a=*b.swf"},
      {"**", false, "="},
      {"", false, ""},
  };
  for (const ResolveCase& c : cases) {
    std::string reference = c.stored;
    EXPECT_EQ(ResolveListEntry(reference, files, kFolders), c.usable) << c.stored;
    EXPECT_EQ(reference, c.resolved) << c.stored;
  }
}

TEST_F(ResolveListEntryTest, WildcardsNeverNameAFileOrFolder) {
  // A directory search would take these as patterns and find some other file.
  for (const char* stored : {"C:\\Media\\*.swf", "C:\\Media\\movie.sw?", "C:\\Media\\*\\", "(File) C:\\Media\\m*",
                             "(Resource) C:\\Media\\<.swf", "C:\\Med?a\\movie.swf", "*.swf", "both.s?f"}) {
    std::string reference = stored;
    files.asked.clear();
    EXPECT_FALSE(ResolveListEntry(reference, files, kFolders)) << stored;
    for (const std::string& path : files.asked) EXPECT_FALSE(HasWildcard(path)) << path;
  }
}

TEST_F(ResolveListEntryTest, VeryLongReferencesFailWithoutHarm) {
  std::string reference = "C:\\Media\\" + std::string(32767, 'x') + ".swf";
  EXPECT_FALSE(ResolveListEntry(reference, files, kFolders));
  reference = std::string(32767, '*');
  EXPECT_FALSE(ResolveListEntry(reference, files, kFolders));
  EXPECT_EQ(reference.size(), 16384u);
}

TEST(StripEntryPrefix, WritesBackOnlyWhenAsked) {
  std::string reference = "(File) a.swf";
  EXPECT_EQ(StripEntryPrefix(reference, "(File) ", false), "a.swf");
  EXPECT_EQ(reference, "(File) a.swf");
  EXPECT_EQ(StripEntryPrefix(reference, "(File) ", true), "a.swf");
  EXPECT_EQ(reference, "a.swf");
  EXPECT_EQ(StripEntryPrefix(reference, "(File) ", true), "a.swf");
  EXPECT_EQ(reference, "a.swf");
}

}  // namespace
