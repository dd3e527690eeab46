// An INI file held in memory, read the way the Windows profile functions read
// it and edited without disturbing anything it does not change.
//
// Reading:
// - Lines end at CR, LF or CR LF. Blanks (space, tab, VT, FF, CR, LF and the
//   end-of-file mark 0x1A) around lines, names and values do not count.
// - "[name]" starts a section; its name runs to the last "]" of the line,
//   without the blanks inside the brackets.
// - "key=value": the key is what stands before the first "=". A line without
//   "=" is a key without a value: found by name, but read as absent.
// - Section and key names compare without regard to the case of A-Z. The first
//   section of a name and the first key of a name in it win; later duplicates
//   are never read.
// - A value enclosed in one pair of matching quotes (" or ') loses them.
// - A value is never cut, however long it is. A NUL byte ends a name or value.
// - A UTF-8 byte-order mark at the start is skipped (and kept on writing).
// - Keys before the first section belong to no section and are never found.
//
// Writing changes the value of the key that a read would find, or adds the key
// at the end of its section (the section at the end of the file); every other
// byte stays as it was.
//
// Memory: the bytes, and an index of the section and key lines (blank lines
// cost nothing). A damaged file with more such lines than kMaxIndexedLines, or
// more sections than kMaxSections, is held as far as those reach: the rest is
// absent to reads, and the document is not Complete() and refuses writes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kMaxIndexedLines = size_t{1} << 21;
inline constexpr size_t kMaxSections = size_t{1} << 16;

class IniDocument {
 public:
  IniDocument();
  explicit IniDocument(std::string_view bytes);
  IniDocument(const IniDocument&);
  IniDocument& operator=(const IniDocument&);
  IniDocument(IniDocument&&) noexcept;
  IniDocument& operator=(IniDocument&&) noexcept;
  ~IniDocument();

  static IniDocument Parse(std::string_view bytes) { return IniDocument(bytes); }
  // The same, keeping bytes instead of a copy of them.
  static IniDocument Adopt(std::string&& bytes);

  // False when the file held more than the document can index: then reads see
  // only the part held, and writes change nothing.
  bool Complete() const;

  // The value of the key, nullopt when the key (or its section) is absent.
  // A key present with nothing after "=" gives the empty text.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // The settings integer syntax (settings/int_syntax.h); absent, empty or
  // unconvertible text gives the fallback.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // Any non-zero integer is true.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // The keys of the section as the file spells them, in file order, duplicates
  // included; keys without "=" and comment lines (";...") are left out, as the
  // profile functions leave them out. Empty when the section is absent.
  std::vector<std::string> SectionKeys(std::string_view section) const;

  // Sets the key's value (not in a document that is not Complete()). Line breaks and NUL bytes in value become blanks; a
  // value that would not read back as written (blanks at its ends, enclosing
  // quotes) is written within double quotes.
  void Write(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // The file's bytes with the edits made.
  std::string Serialize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
