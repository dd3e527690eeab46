#include "common/geometry.h"
#include "common/links.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Text, PosNoCase) {
  struct {
    const char* pattern;
    const char* text;
    int position;
  } cases[] = {
      {"FLASH", "C:\\Savers\\MyFlash.scr", 13},
      {"http://", "HTTP://example.com", 1},
      {"http://", "a http://b", 3},
      {"x", "", 0},
      {"", "abc", 0},
      {"abcd", "abc", 0},
      {"\xC9", "\xE9", 0},  // accented capitals fold only to themselves
      {"\xC9", "a\xC9", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(PosNoCase(c.pattern, c.text), c.position) << c.pattern;
}

TEST(Text, FileNameNoExt) {
  struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\Savers\\Night Sky.scr", "Night Sky"},
      {"C:\\Savers\\saver", "saver"},
      {"C:\\my.dir\\saver", "saver"},
      {"a.b.c", "a.b"},
      {"x.scr.scr", "x"},
      {"abc.", "abc"},
      {".scr", ""},
      {"C:name.scr", "name"},
      {"", ""},
      {"C:\\dir\\", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameNoExt(c.path), c.name) << c.path;
}

TEST(Text, RectSizesAreNotNormalised) {
  EXPECT_EQ(RectWidth(IntRect{10, 20, 110, 70}), 100);
  EXPECT_EQ(RectHeight(IntRect{10, 20, 110, 70}), 50);
  EXPECT_EQ(RectWidth(IntRect{110, 0, 10, 0}), -100);
  EXPECT_EQ(RectWidth(IntRect{INT_MIN, 0, INT_MAX, 0}), -1);  // wraps like 32-bit Windows
}

TEST(Text, OnlyWebAndMailLinksOpen) {
  for (const char* link : {"http://a.example", "HTTPS://a.example/x?y", "mailto:me@a.example"}) {
    EXPECT_TRUE(IsOpenableLink(link)) << link;
  }
  for (const char* link : {"", "http://", "C:\\Windows\\notepad.exe", "\\\\server\\share\\x.exe",
                           "file:///C:/x.bat", "javascript:alert(1)", " http://a.example",
                           "cmd /c calc", "www.example.com"}) {
    EXPECT_FALSE(IsOpenableLink(link)) << link;
  }
}

}  // namespace
