// Writing into an INI document: the value changes, nothing else does.
#include <gtest/gtest.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define HAVE_ALLOCATION_COUNT 1
#endif

#include "settings/ini_document.h"

namespace {

std::string Edited(const std::string& file, const char* section, const char* key, const std::string& value) {
  IniDocument document(file);
  document.Write(section, key, value);
  return document.Serialize();
}

TEST(IniDocument, SerializeGivesBackEveryByte) {
  const std::string files[] = {
      "",
      "\r\n\r\n",
      "[s]\r\nk=1",
      "\xEF\xBB\xBF[s]\nk = \"v\" ; c\n\n",
      "[s]\rk=1\r\r\n\n\r",
      std::string("[s]\r\nk=a\0b\x1a\r\n;x\r\n[ t ]junk\r\n=\r\n", 32),
      "\xFF\xFE[\0s\0]\0",
      "no section\nat all",
  };
  for (const std::string& file : files) {
    EXPECT_EQ(IniDocument(file).Serialize(), file);
  }
}

struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  std::string value;
  std::string after;
};

TEST(IniDocument, WriteChangesOnlyTheValue) {
  const WriteCase cases[] = {
      {"value replaced, spacing kept", "[Set]\r\n  FlashSize = 3  \r\nX=1\r\n", "set", "FLASHSIZE", "7",
       "[Set]\r\n  FlashSize = 7  \r\nX=1\r\n"},
      {"empty value filled", "[s]\r\nk=\r\nj=2\r\n", "s", "k", "v", "[s]\r\nk=v\r\nj=2\r\n"},
      {"quoted value replaced whole", "[s]\r\nk=\"old\"\r\n", "s", "k", "new", "[s]\r\nk=new\r\n"},
      {"first of duplicate keys", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "9", "[s]\r\nk=9\r\nk=2\r\n"},
      {"first of duplicate sections", "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", "s", "k", "9",
       "[s]\r\nk=9\r\n[s]\r\nk=2\r\n"},
      {"key without equals gets one", "[s]\r\nk\r\nk=2\r\n", "s", "k", "9", "[s]\r\nk=9\r\nk=2\r\n"},
      {"new key after the section's last key", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s", "k", "v",
       "[s]\r\na=1\r\nk=v\r\n\r\n[t]\r\nb=2\r\n"},
      {"new key in an empty section", "[s]\r\n[t]\r\n", "s", "k", "v", "[s]\r\nk=v\r\n[t]\r\n"},
      {"new key after an unterminated last line", "[s]\r\na=1", "s", "k", "v", "[s]\r\na=1\r\nk=v\r\n"},
      {"new section at the end", "[t]\r\nb=2\r\n", "s", "k", "v", "[t]\r\nb=2\r\n\r\n[s]\r\nk=v\r\n"},
      {"new section in an empty file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"new lines follow the file's line ends", "[t]\nb=2\n", "s", "k", "v", "[t]\nb=2\n\n[s]\nk=v\n"},
      {"lone CR file", "[s]\ra=1\r", "s", "k", "v", "[s]\ra=1\rk=v\r"},
      {"byte-order mark kept", "\xEF\xBB\xBF[s]\r\nk=1\r\n", "s", "k", "2", "\xEF\xBB\xBF[s]\r\nk=2\r\n"},
      {"blanks at the ends quoted", "[s]\r\nk=1\r\n", "s", "k", " a ", "[s]\r\nk=\" a \"\r\n"},
      {"enclosing quotes quoted", "[s]\r\nk=1\r\n", "s", "k", "'a'", "[s]\r\nk=\"'a'\"\r\n"},
      {"line breaks become blanks", "[s]\r\nk=1\r\n", "s", "k", "a\r\n[x]\nb", "[s]\r\nk=a  [x] b\r\n"},
      {"keys before any section untouched", "k=1\r\n[s]\r\n", "s", "k", "2", "k=1\r\n[s]\r\nk=2\r\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Edited(c.before, c.section, c.key, c.value), c.after);
  }
}

TEST(IniDocument, WrittenValuesReadBackAsWritten) {
  const std::string values[] = {"", " ", "  lead", "trail\t", "\"", "\"\"", "'x'", "\"a'", "a=b", ";c",
                                std::string(100000, 'z')};
  IniDocument document("[s]\r\nk=1\r\n");
  for (const std::string& value : values) {
    document.Write("s", "k", value);
    EXPECT_EQ(IniDocument(document.Serialize()).Read("s", "k"), value);
    document.Write("s", "new", value);
    EXPECT_EQ(IniDocument(document.Serialize()).Read("s", "new"), value);
  }
}

TEST(IniDocument, ReadsSeeEarlierWrites) {
  IniDocument document("[t]\r\nx=1\r\n");
  document.Write("s", "a", "1");
  document.Write("S", "B", "2");
  document.Write("t", "y", "3");
  document.WriteInteger("s", "n", -5);
  document.WriteBool("s", "f", true);
  document.WriteBool("s", "b", true);  // the same key as "B"
  EXPECT_EQ(document.Read("s", "a"), "1");
  EXPECT_EQ(document.Read("s", "f"), "1");
  EXPECT_EQ(document.Read("s", "b"), "1");
  EXPECT_EQ(document.ReadInteger("s", "n", 0), -5);
  EXPECT_EQ(document.SectionKeys("t"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(document.SectionKeys("s"), (std::vector<std::string>{"a", "B", "n", "f"}));
  EXPECT_EQ(document.Serialize(), "[t]\r\nx=1\r\ny=3\r\n\r\n[s]\r\na=1\r\nB=1\r\nn=-5\r\nf=1\r\n");
}

TEST(IniDocument, CopiesAreIndependent) {
  IniDocument original("[s]\r\nk=1\r\n");
  IniDocument copy = original;
  copy.Write("s", "k", "2");
  EXPECT_EQ(original.Read("s", "k"), "1");
  EXPECT_EQ(copy.Read("s", "k"), "2");
}

// Files no editor meant to produce: they read as far as they can and give
// back every byte.
TEST(IniDocument, BadInputReadsWithoutHarm) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  const std::string megaLine = "[s]\r\nk=" + std::string(1 << 20, 'v') + "\r\nj=2\r\n";
  const std::string files[] = {binary, std::string(1000, '\0'), std::string(1000, '['),
                               std::string(1000, '='), megaLine, "[" + std::string(1 << 20, 's')};
  for (const std::string& file : files) {
    IniDocument document(file);
    EXPECT_EQ(document.Serialize(), file);
    document.Read("s", "k");
    document.SectionKeys("s");
    document.Write("s", "k", "1");
    EXPECT_EQ(IniDocument(document.Serialize()).Read("s", "k"), "1");
  }
  EXPECT_EQ(IniDocument(megaLine).Read("s", "k")->size(), 1u << 20);
  EXPECT_EQ(IniDocument(megaLine).Read("s", "j"), "2");
}

TEST(IniDocument, HundredThousandKeys) {
  std::string file = "[Flash]\r\n";
  for (int i = 0; i < 100000; ++i) file += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  IniDocument document(file);
  const std::vector<std::string> keys = document.SectionKeys("flash");
  ASSERT_EQ(keys.size(), 100000u);
  EXPECT_EQ(keys[99999], "k99999");
  EXPECT_EQ(document.ReadInteger("Flash", "K77777", 0), 77777);
  document.Write("Set", "FlashSize", "1");
  EXPECT_EQ(document.Serialize(), file + "\r\n[Set]\r\nFlashSize=1\r\n");
}

// A damaged file of millions of lines: blank lines cost nothing beyond their
// bytes, and a key after them is found.
TEST(IniDocument, MillionsOfBlankLinesInBoundedMemory) {
  const std::string file = "[Set]\r\nFlashSize=1\r\n" + std::string(12u << 20, '\n') + "FlashQuality=3\r\n";
#if HAVE_ALLOCATION_COUNT
  const size_t before = __sanitizer_get_current_allocated_bytes();
#endif
  IniDocument document(file);
#if HAVE_ALLOCATION_COUNT
  const size_t held = __sanitizer_get_current_allocated_bytes() - before;
  EXPECT_LT(held, file.size() + (1u << 20)) << "bytes held for a file of " << file.size();
#endif
  EXPECT_TRUE(document.Complete());
  EXPECT_EQ(document.ReadInteger("set", "FlashSize", 0), 1);
  EXPECT_EQ(document.ReadInteger("set", "FlashQuality", 0), 3);
  document.Write("Set", "FlashSize", "2");
  const std::string saved = document.Serialize();
  EXPECT_EQ(saved.size(), file.size());
  EXPECT_EQ(saved.substr(0, 20), "[Set]\r\nFlashSize=2\r\n");
}

// Beyond the index's limits the rest of the file is absent, and a document
// that could not hold its file whole changes nothing.
TEST(IniDocument, MoreLinesThanTheIndexHoldsAreAbsent) {
  struct Case {
    const char* what;
    std::string file;
  };
  std::string keys = "[Set]\r\nFlashSize=1\r\n";
  keys.reserve(keys.size() + kMaxIndexedLines * 2 + 32);
  for (size_t i = 0; i < kMaxIndexedLines; ++i) keys += "k\n";
  keys += "FlashQuality=3\r\n";
  std::string sections = "[Set]\r\nFlashSize=1\r\n";
  for (size_t i = 0; i < kMaxSections; ++i) sections += "[x]\n";
  sections += "[Other]\r\nFlashQuality=3\r\n";
  const Case cases[] = {{"key lines", keys}, {"sections", sections}};
  for (const Case& c : cases) {
#if HAVE_ALLOCATION_COUNT
    const size_t before = __sanitizer_get_current_allocated_bytes();
#endif
    IniDocument document(c.file);
#if HAVE_ALLOCATION_COUNT
    const size_t held = __sanitizer_get_current_allocated_bytes() - before;
    EXPECT_LT(held, c.file.size() + 20 * kMaxIndexedLines) << c.what;
#endif
    EXPECT_FALSE(document.Complete()) << c.what;
    EXPECT_EQ(document.ReadInteger("Set", "FlashSize", 0), 1) << c.what;
    EXPECT_EQ(document.ReadInteger("Set", "FlashQuality", 0), 0) << c.what;
    EXPECT_TRUE(document.SectionKeys("Other").empty()) << c.what;
    document.Write("Set", "FlashSize", "2");
    document.Write("New", "k", "1");
    EXPECT_EQ(document.ReadInteger("Set", "FlashSize", 0), 1) << c.what;
    EXPECT_TRUE(document.Serialize() == c.file) << c.what << ": the file changed";
  }
}

TEST(IniDocument, EmptyDocumentTakesWrites) {
  IniDocument document;
  EXPECT_FALSE(document.Read("s", "k").has_value());
  EXPECT_TRUE(document.SectionKeys("s").empty());
  document.Write("s", "k", "1");
  document.Write("s", "j", "2");
  document.Write("t", "k", "3");
  EXPECT_EQ(document.Serialize(), "[s]\r\nk=1\r\nj=2\r\n\r\n[t]\r\nk=3\r\n");
}

TEST(IniDocument, AdoptedBytesReadAsParsedOnes) {
  const std::string file = "\xEF\xBB\xBF[s]\r\nk=1\r\n";
  IniDocument adopted = IniDocument::Adopt(std::string(file));
  EXPECT_EQ(adopted.Read("s", "k"), "1");
  adopted.Write("s", "j", "2");
  EXPECT_EQ(adopted.Serialize(), "\xEF\xBB\xBF[s]\r\nk=1\r\nj=2\r\n");
}

}  // namespace
