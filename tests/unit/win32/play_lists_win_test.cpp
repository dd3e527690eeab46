// List entries and list building against real files and folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "playlists/file_probe_cache.h"
#include "playlists/list_entry_win.h"
#include "playlists/locale_collator_win.h"
#include "playlists/play_list.h"
#include "playlists/play_list_win.h"
#include "settings/ini_document.h"
#include "settings/saver_settings.h"
#include "settings/settings_ini.h"
#include "settings/settings_location.h"
#include "temp_folder.h"

namespace {

// Keys and flags given directly, as a loaded section would give them.
class SectionOf : public ListSectionSource {
 public:
  explicit SectionOf(std::vector<std::string> keys, std::map<std::string, bool> disabled = {})
      : keys_(std::move(keys)), disabled_(std::move(disabled)) {}
  std::vector<std::string> SectionKeys(const std::string&) override { return keys_; }
  bool EntryEnabled(const std::string&, const std::string& key) override { return !disabled_.count(key); }

 private:
  std::vector<std::string> keys_;
  std::map<std::string, bool> disabled_;
};

std::string ShortName(const std::string& path) {
  char buffer[MAX_PATH];
  const DWORD length = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

class ExistenceTest : public ::testing::Test {
 protected:
  ExistenceTest() {
    dir.AddFile("plain.swf");
    dir.AddFile("Case.SWF");
    dir.AddFile("hidden.swf", "x", FILE_ATTRIBUTE_HIDDEN);
    dir.AddFile("system.swf", "x", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    dir.AddFile("readonly.swf", "x", FILE_ATTRIBUTE_READONLY);
    dir.AddFile("a long file name.swf");
    dir.AddFolder("x.jpg");
    dir.AddFolder("sub");
    dir.AddFile("sub\\inner.swf");
  }

  // Every path answered as expected (kSystemSays: whatever the system says)
  // by the plain system probe and by the cache, asked before and after the
  // cache lists the folders.
  static constexpr int kSystemSays = -1;
  using Expected = std::vector<std::pair<std::string, int>>;
  void ExpectAnswers(const Expected& files, const Expected& folders) {
    Win32FileSystem system;
    CachedFileProbe cached(system, system);
    for (int round = 0; round < 3; ++round) {
      // After the first round, enough questions about each folder to list it.
      if (round == 1) {
        for (const Expected* list : {&files, &folders}) {
          for (const auto& entry : *list) {
            std::string path = entry.first;
            while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
            const std::string folder = path.substr(0, path.find_last_of("\\/") + 1);
            for (size_t i = 0; i < kListingThreshold; ++i) cached.FileExists(folder + "unlisted " + std::to_string(i));
          }
        }
      }
      for (const auto& [path, expected] : files) {
        const bool exists = EntryFileExists(system, path);
        if (expected != kSystemSays) EXPECT_EQ(exists, expected == 1) << "file " << path;
        EXPECT_EQ(EntryFileExists(cached, path), exists) << "file (cached) " << path << " round " << round;
      }
      for (const auto& [path, expected] : folders) {
        const bool exists = EntryFolderExists(system, path);
        if (expected != kSystemSays) EXPECT_EQ(exists, expected == 1) << "folder " << path;
        EXPECT_EQ(EntryFolderExists(cached, path), exists) << "folder (cached) " << path << " round " << round;
      }
    }
    EXPECT_GT(cached.FolderListings(), 0u);
  }

  TempFolder dir;
};

TEST_F(ExistenceTest, FilesAndFoldersAsTheSystemSeesThem) {
  const std::string d = dir.Path();
  const std::string shortName = ShortName(d + "a long file name.swf");
  Expected files = {
      {d + "plain.swf", true},
      {d + "PLAIN.SWF", true},
      {d + "case.swf", true},
      {d + "hidden.swf", true},
      {d + "system.swf", true},
      {d + "readonly.swf", true},
      {d + "a long file name.swf", true},
      {d + "plain.swf.", true},  // the system trims trailing dots and blanks
      {d + "plain.swf ", true},
      {d + "plain.swf. .", true},
      {d + "sub\\inner.swf", true},
      {d + "sub/inner.swf", true},
      {d + "sub\\..\\plain.swf", true},
      {d + "x.jpg", false},  // folders never count as files
      {d + "sub", false},
      {d + "sub\\", false},
      {d + "missing.swf", false},
      {d + "missing\\plain.swf", false},
      {d + "plain.swf\\", false},
      {d + "pl*.swf", false},  // wildcards never name a file
      {d + "plain.sw?", false},
      {d + "*", false},
      {d + "nul", kSystemSays},
      {d + "plain.swf:stream", kSystemSays},
      {d + std::string(300, 'n') + ".swf", false},
      {d + std::string(32767, 'n'), false},
  };
  if (!shortName.empty() && shortName != d + "a long file name.swf") files.push_back({shortName, 1});
  const Expected folders = {
      {d + "sub\\", true},  {d + "SUB\\", true},        {d + "sub", true},       {d + "x.jpg\\", true},
      {d, true},            {d + "plain.swf", false},   {d + "plain.swf\\", false}, {d + "missing\\", false},
      {d + "s?b\\", false}, {d + "missing\\sub\\", false}, {d + std::string(32767, 's') + "\\", false},
  };
  ExpectAnswers(files, folders);
}

TEST_F(ExistenceTest, RelativePathsFromTheCurrentFolder) {
  char previous[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
  ExpectAnswers({{"plain.swf", true}, {"sub\\inner.swf", true}, {"sub", false}, {"missing.swf", false}},
                {{"sub\\", true}, {"plain.swf", false}});
  SetCurrentDirectoryA(previous);
}

TEST_F(ExistenceTest, ResolvesWithTheFallbackFolders) {
  const std::string d = dir.Path();
  const ListEntryFolders folders{dir.AddFolder("builder\\sample"), d + "sub\\"};
  dir.AddFile("builder\\sample\\both.swf");
  dir.AddFile("sub\\both.swf");
  Win32FileSystem files;
  struct Case {
    std::string stored;
    bool usable;
    std::string resolved;
  };
  const Case cases[] = {
      {"Z:\\nowhere\\both.swf", true, d + "builder\\sample\\both.swf"},
      {"Z:\\nowhere\\inner.swf", true, d + "sub\\inner.swf"},
      {"inner.swf", true, d + "sub\\inner.swf"},
      {d + "x.jpg", false, d + "x.jpg"},
      {"(Resource) " + d + "hidden.swf", true, "(Resource) " + d + "hidden.swf"},
      {"(Favorites) " + d + "sub\\", true, d + "sub\\"},
      {"(File) " + d + "*.swf", false, d + "*.swf"},
  };
  for (const Case& c : cases) {
    std::string reference = c.stored;
    EXPECT_EQ(ResolveListEntry(reference, files, folders), c.usable) << c.stored;
    EXPECT_EQ(reference, c.resolved) << c.stored;
  }
}

class PictureFolderTest : public ::testing::Test {
 protected:
  std::vector<std::string> Build(PlayListKind kind, const std::vector<std::string>& keys) {
    Win32FileSystem system;
    CachedFileProbe files(system, system);
    SectionOf section(keys);
    LocaleCollator collator;
    PlayListSources sources{files, {dir.Path() + "nosample\\", dir.Path() + "nosaver\\"}, section, collator};
    std::vector<std::string> list = {"left over"};
    BuildPlayList("Pictures", kind, list, sources);
    return list;
  }
  TempFolder dir;
};

TEST_F(PictureFolderTest, JpegThenGifThenBitmapEachSortedWithoutCase) {
  const std::string p = dir.AddFolder("pics");
  dir.AddFile("pics\\b.jpg");
  dir.AddFile("pics\\A.JPG");
  dir.AddFile("pics\\c.gif");
  dir.AddFile("pics\\a.bmp");
  dir.AddFile("pics\\hidden.jpg", "x", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  dir.AddFile("pics\\notes.txt");
  dir.AddFolder("pics\\x.jpg");
  dir.AddFolder("pics\\sub");
  dir.AddFile("pics\\sub\\deep.jpg");
  EXPECT_EQ(Build(PlayListKind::Pictures, {p}),
            (std::vector<std::string>{p + "A.JPG", p + "b.jpg", p + "hidden.jpg", p + "c.gif", p + "a.bmp"}));
  // Other lists take the folder as one item.
  EXPECT_EQ(Build(PlayListKind::Flash, {p}), std::vector<std::string>{p});
}

TEST_F(PictureFolderTest, RepeatsLeftOutByCaseIgnoringComparison) {
  const std::string p = dir.AddFolder("pics");
  dir.AddFile("pics\\one.jpg");
  dir.AddFile("pics\\two.jpg");
  const std::string upperTwo = p + "TWO.JPG";
  // The same folder twice adds its files once; a file before its folder
  // keeps the folder from adding it again, a file after it is a repeat.
  EXPECT_EQ(Build(PlayListKind::Pictures, {upperTwo, p, p, p + "one.jpg"}),
            (std::vector<std::string>{upperTwo, p + "one.jpg", p + "one.jpg"}));
}

TEST_F(PictureFolderTest, FolderThatVanishesAddsNothing) {
  Win32FileSystem system;
  SectionOf section({});
  LocaleCollator collator;
  PlayListSources sources{system, {"", ""}, section, collator};
  std::vector<std::string> list;
  PlayListBuilder builder(PlayListKind::Pictures, list, sources);
  builder.AddPictureFolder(dir.Path() + "gone\\");
  builder.AddShortcutFolder(dir.Path() + "gone\\");
  EXPECT_TRUE(list.empty());
}

// The start sequence's lists from a loaded settings file, with the saver's
// own folders as the fallback folders.
class SaverListsTest : public ::testing::Test {
 protected:
  SaverListsTest() : savedIni_(SettingsIni), savedInstall_(InstallFolder), savedSaver_(SaverFolder) {
    InstallFolder = dir.AddFolder("builder");
    SaverFolder = dir.AddFolder("saver");
    dir.AddFile("builder\\sample\\intro.swf");
  }
  ~SaverListsTest() override {
    SettingsIni = savedIni_;
    InstallFolder = savedInstall_;
    SaverFolder = savedSaver_;
  }
  void Load(const std::string& text) { SettingsIni.SetDocument(IniDocument::Parse(text)); }

  TempFolder dir;

 private:
  TSettingsIni savedIni_;
  std::string savedInstall_, savedSaver_;
};

TEST_F(SaverListsTest, FlashListFromItsSection) {
  dir.AddFile("saver\\a=b.swf");
  dir.AddFile("saver\\tool.swf");
  const std::string s = dir.Path() + "saver\\";
  Load("[Flash]\r\n"
       "D:\\built here\\intro.swf=1\r\n"
       "a**b.swf=\r\n"
       "http://example.com/m.swf?x**1=0\r\n"
       "tool.swf=0\r\n"
       "(External) tool.swf=1\r\n"
       "(External) " + s + "tool.swf=yes\r\n"
       "missing.swf=1\r\n"
       "=1\r\n"
       "**=1\r\n"
       "[Web]\r\n");
  std::vector<std::string>& list = SaverSetting.FlashList;
  list = {"left over"};
  {
    SharedFolderListings listings;
    BuildPlayList("Flash", PlayListKind::Flash, listings, list);
    // The same section again gives the same list, listings shared or not.
    std::vector<std::string> again;
    BuildPlayList("flash", PlayListKind::Flash, listings, again);
    EXPECT_EQ(again, list);
    SharedFolderListings fresh;
    BuildPlayList("flash", PlayListKind::Flash, fresh, again);
    EXPECT_EQ(again, list);
  }
  EXPECT_EQ(list, (std::vector<std::string>{dir.Path() + "builder\\sample\\intro.swf", s + "a=b.swf"}));
  SharedFolderListings listings;
  BuildPlayList("Web", PlayListKind::Flash, listings, list);
  EXPECT_TRUE(list.empty());
}

TEST_F(SaverListsTest, WebListExpandsShortcutFolders) {
  const std::string w = dir.AddFolder("links");
  dir.AddFile("links\\one.url", "[InternetShortcut]\r\nURL=http://one.example/\r\n");
  dir.AddFile("links\\two.url", "[InternetShortcut]\r\nURL=http://one.example/\r\n");
  const std::string longAddress = "http://long.example/?q=" + std::string(3000, 'q');
  dir.AddFile("links\\long.url", "[internetshortcut]\nurl=" + longAddress + "\n");
  dir.AddFile("links\\none.url", "[Other]\r\nURL=http://no.example/\r\n");
  dir.AddFile("links\\binary.url", std::string("\0\x01\xff\xfe[\0URL=\r\n", 12));
  dir.AddFile("links\\hidden.url", "[InternetShortcut]\r\nURL=http://hidden.example/\r\n", FILE_ATTRIBUTE_HIDDEN);
  // Saved as UTF-16 by an editor: read in the ANSI code page, as the
  // profile functions read it ("\u00e9" is 0xE9 in the test prefix's 1252).
  const std::u16string wide = u"[InternetShortcut]\r\nURL=http://caf\u00e9.example/\r\n";
  dir.AddFile("links\\wide.url", std::string("\xFF\xFE", 2) +
                                     std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
  dir.AddFolder("links\\folder.url");
  dir.AddFile("links\\res.swf");
  Load("[Web]\r\n" + w + "=1\r\n(Resource) " + w + "res.swf=1\r\n(External) " + w + "res.swf=1\r\n");
  std::vector<std::string>& list = SaverSetting.WebList;
  SharedFolderListings listings;
  BuildPlayList("Web", PlayListKind::Web, listings, list);
  std::vector<std::string> sorted = list;
  ASSERT_EQ(sorted.size(), 6u);
  EXPECT_EQ(sorted.back(), "(External) " + w + "res.swf");
  sorted.pop_back();
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"http://caf\xE9.example/", "http://hidden.example/", longAddress,
                                              "http://one.example/", "http://one.example/"}));
}

// The sort keys order and equate texts exactly as the locale's comparison
// does, so sorting and the repeat test by key keep its meaning.
TEST(LocaleCollator, SortKeysAgreeWithTheComparison) {
  const std::vector<std::string> texts = {
      "a.jpg", "A.JPG", "b.jpg", "B.jpg", "a-b.jpg", "ab.jpg", "a b.jpg", "a_b.jpg", "a'b.jpg", "a1.jpg", "a10.jpg",
      "a2.jpg", "\xE9t\xE9.jpg", "\xC9T\xC9.jpg", "ete.jpg", "\xE4.jpg", "ae.jpg", "z.jpg", "Z.JPG", "_x.jpg",
      "~x.jpg", "1.jpg", "C:\\Pics\\a.jpg", "c:\\pics\\A.JPG", "", "x", "\xDF.jpg", "ss.jpg",
      std::string(32767, 'a'), std::string(32767, 'A') + "b"};
  LocaleCollator collator;
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      const int compared = collator.Compare(a, b);
      const int byKey = collator.SortKey(a).compare(collator.SortKey(b));
      EXPECT_EQ(compared < 0, byKey < 0) << a << " / " << b;
      EXPECT_EQ(compared == 0, byKey == 0) << a << " / " << b;
    }
  }
}

}  // namespace
