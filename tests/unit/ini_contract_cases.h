// How an INI file reads: one table of cases, answered the same way by our
// IniDocument (tests/unit/portable/ini_contract_test.cpp) and by the Windows
// profile functions (tests/unit/win32/ini_contract_test.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini_contract {

using namespace std::string_view_literals;

// Integer reads use this default, so that "no number" shows.
inline constexpr int32_t kIntFallback = -7777;

struct ValueCase {
  const char* name;
  std::string_view file;
  const char* section;
  const char* key;
  std::optional<std::string_view> value;  // nullopt: absent (the default is used)
  std::optional<int32_t> integer = std::nullopt;  // when set: the integer read
};

inline std::string LongValueFile() {
  return "[s]\r\nk=" + std::string(5000, 'a') + "\r\n";
}

inline const std::vector<ValueCase>& ValueCases() {
  static const std::vector<ValueCase> cases = {
      {"plain", "[Set]\r\nFlashSize=3\r\n"sv, "Set", "FlashSize", "3"sv, 3},
      {"section in other case", "[set]\r\nFlashSize=3\r\n"sv, "SET", "FlashSize", "3"sv},
      {"section in mixed case", "[sEt]\r\nFlashSize=3\r\n"sv, "Set", "FlashSize", "3"sv},
      {"key in other case", "[Set]\r\nflashsize=3\r\n"sv, "Set", "FLASHSIZE", "3"sv},
      {"blanks around key and value", "[s]\r\n  k  =  v  \r\n"sv, "s", "k", "v"sv},
      {"tabs around key and value", "[s]\r\n\tk\t=\tv\t\r\n"sv, "s", "k", "v"sv},
      {"blanks inside value kept", "[s]\r\nk=a  b\r\n"sv, "s", "k", "a  b"sv},
      {"blank inside key name", "[s]\r\na b=1\r\n"sv, "s", "a b", "1"sv},
      {"blanks around header", "  [s]  \r\nk=1\r\n"sv, "s", "k", "1"sv},
      {"blanks inside brackets", "[ s ]\r\nk=1\r\n"sv, "s", "k", "1"sv},
      {"tabs inside brackets", "[\ts\t]\r\nk=1\r\n"sv, "s", "k", "1"sv},
      {"blank inside section name", "[a b]\r\nk=1\r\n"sv, "a b", "k", "1"sv},
      {"accented capital", "[s]\r\n\xC4=1\r\n"sv, "s", "\xE4", std::nullopt},
      {"no-break space is not a blank", "[s]\r\nk=\xA0x\xA0\r\n"sv, "s", "k", "\xA0x\xA0"sv},
      {"text after header", "[s] junk\r\nk=1\r\n"sv, "s", "k", "1"sv},
      {"name runs to last bracket", "[a]b]\r\nk=1\r\n"sv, "a]b", "k", "1"sv},
      {"header without bracket is a key", "[s]\r\n[t\r\nk=1\r\n"sv, "s", "k", "1"sv},
      {"query names trimmed", "[s]\r\nk=1\r\n"sv, " s ", " k ", "1"sv},
      {"double quotes removed", "[s]\r\nk=\"a b\"\r\n"sv, "s", "k", "a b"sv},
      {"single quotes removed", "[s]\r\nk='a b'\r\n"sv, "s", "k", "a b"sv},
      {"mismatched quotes kept", "[s]\r\nk=\"a b'\r\n"sv, "s", "k", "\"a b'"sv},
      {"lone quote kept", "[s]\r\nk=\"\r\n"sv, "s", "k", "\""sv},
      {"empty quotes", "[s]\r\nk=\"\"\r\n"sv, "s", "k", ""sv},
      {"inner quotes kept", "[s]\r\nk=a\"b\"\r\n"sv, "s", "k", "a\"b\""sv},
      {"quotes after blanks", "[s]\r\nk=  \"a\"  \r\n"sv, "s", "k", "a"sv},
      {"blanks inside quotes kept", "[s]\r\nk=\" a \"\r\n"sv, "s", "k", " a "sv},
      {"only one pair of quotes", "[s]\r\nk=\"\"a\"\"\r\n"sv, "s", "k", "\"a\""sv},
      {"empty value", "[s]\r\nk=\r\n"sv, "s", "k", ""sv, kIntFallback},
      {"blank value", "[s]\r\nk=   \r\n"sv, "s", "k", ""sv},
      {"absent key", "[s]\r\nj=1\r\n"sv, "s", "k", std::nullopt, kIntFallback},
      {"absent section", "[t]\r\nk=1\r\n"sv, "s", "k", std::nullopt},
      {"key without equals is absent", "[s]\r\nk\r\n"sv, "s", "k", std::nullopt},
      {"key without equals hides a later one", "[s]\r\nk\r\nk=1\r\n"sv, "s", "k", std::nullopt},
      {"first duplicate key wins", "[s]\r\nk=1\r\nK=2\r\n"sv, "s", "k", "1"sv},
      {"first duplicate section wins", "[s]\r\nk=1\r\n[t]\r\n[S]\r\nk=2\r\n"sv, "s", "k", "1"sv},
      {"later duplicate section unread", "[s]\r\nj=1\r\n[S]\r\nk=2\r\n"sv, "s", "k", std::nullopt},
      {"semicolon line is not a comment to a read", "[s]\r\n;k=1\r\n"sv, "s", ";k", "1"sv},
      {"commented key is absent", "[s]\r\n;k=1\r\n"sv, "s", "k", std::nullopt},
      {"hash line is a key", "[s]\r\n#k=1\r\n"sv, "s", "#k", "1"sv},
      {"comment after value belongs to it", "[s]\r\nk=1 ; note\r\n"sv, "s", "k", "1 ; note"sv},
      {"equals in value", "[s]\r\nk=a=b\r\n"sv, "s", "k", "a=b"sv},
      {"key before any section", "k=1\r\n[s]\r\nj=2\r\n"sv, "s", "k", std::nullopt},
      {"LF line ends", "[s]\nj=0\nk=1\n"sv, "s", "k", "1"sv},
      {"lone CR line ends", "[s]\rj=0\rk=1\r"sv, "s", "k", "1"sv},
      {"mixed line ends", "[s]\r\n\r\nj=0\n\rk=1\r\r\n"sv, "s", "k", "1"sv},
      {"no final line break", "[s]\r\nk=1"sv, "s", "k", "1"sv},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[s]\r\nk=1\r\n"sv, "s", "k", "1"sv},
      {"NUL ends the value", "[s]\r\nk=ab\0cd\r\n"sv, "s", "k", "ab"sv},
      {"NUL ends the key name", "[s]\r\nk\0x=1\r\n"sv, "s", "k", "1"sv},
      {"end-of-file mark trimmed", "[s]\r\nk=1\x1a"sv, "s", "k", "1"sv, 1},
      {"vertical tab and form feed trimmed", "[s]\r\nk=\v1\f\r\n"sv, "s", "k", "1"sv},
      {"empty section name", "[]\r\nk=1\r\n[s]\r\nk=2\r\n"sv, "s", "k", "2"sv},
      // Integers: the text as read, then the settings syntax.
      {"dollar hexadecimal", "[s]\r\nk=$FF\r\n"sv, "s", "k", "$FF"sv, 255},
      {"0x hexadecimal", "[s]\r\nk=0x10\r\n"sv, "s", "k", "0x10"sv, 16},
      {"0X hexadecimal", "[s]\r\nk=0X1f\r\n"sv, "s", "k", "0X1f"sv, 31},
      {"x hexadecimal", "[s]\r\nk=x10\r\n"sv, "s", "k", "x10"sv, 16},
      {"full 32-bit hexadecimal", "[s]\r\nk=$FFFFFFFF\r\n"sv, "s", "k", "$FFFFFFFF"sv, -1},
      {"hexadecimal overflow", "[s]\r\nk=$100000000\r\n"sv, "s", "k", "$100000000"sv, kIntFallback},
      {"minus sign", "[s]\r\nk=-5\r\n"sv, "s", "k", "-5"sv, -5},
      {"plus sign", "[s]\r\nk=+5\r\n"sv, "s", "k", "+5"sv, 5},
      {"negative hexadecimal", "[s]\r\nk=-$10\r\n"sv, "s", "k", "-$10"sv, -16},
      {"largest integer", "[s]\r\nk=2147483647\r\n"sv, "s", "k", "2147483647"sv, 2147483647},
      {"decimal overflow", "[s]\r\nk=2147483648\r\n"sv, "s", "k", "2147483648"sv, kIntFallback},
      {"smallest integer", "[s]\r\nk=-2147483648\r\n"sv, "s", "k", "-2147483648"sv, INT32_MIN},
      {"negative overflow", "[s]\r\nk=-2147483649\r\n"sv, "s", "k", "-2147483649"sv, kIntFallback},
      {"huge number", "[s]\r\nk=99999999999999999999\r\n"sv, "s", "k", "99999999999999999999"sv,
       kIntFallback},
      {"quoted number", "[s]\r\nk=\"7\"\r\n"sv, "s", "k", "7"sv, 7},
      {"number with letters", "[s]\r\nk=7a\r\n"sv, "s", "k", "7a"sv, kIntFallback},
      {"number with inner blank", "[s]\r\nk=7 1\r\n"sv, "s", "k", "7 1"sv, kIntFallback},
      {"sign alone", "[s]\r\nk=-\r\n"sv, "s", "k", "-"sv, kIntFallback},
      {"dollar alone", "[s]\r\nk=$\r\n"sv, "s", "k", "$"sv, kIntFallback},
  };
  return cases;
}

struct KeysCase {
  const char* name;
  std::string_view file;
  const char* section;
  std::vector<std::string> keys;
  // Where our reader differs on purpose: what the profile functions list.
  std::optional<std::vector<std::string>> profileKeys = std::nullopt;
};

inline const std::vector<KeysCase>& KeysCases() {
  static const std::vector<KeysCase> cases = {
      {"file order, spelling and duplicates", "[s]\r\nb=1\r\nA=2\r\nb=3\r\n"sv, "s", {"b", "A", "b"}},
      {"section in other case", "[S]\r\nk=1\r\n"sv, "s", {"k"}},
      {"names trimmed", "[s]\r\n  k  =  v\r\n"sv, "s", {"k"}},
      {"comments and keys without equals left out", "[s]\r\n;c=1\r\nx\r\ny=2\r\n#h=3\r\n"sv, "s",
       {"y", "#h"}},
      {"empty value listed", "[s]\r\nk=\r\n"sv, "s", {"k"}},
      {"ends at next section", "[s]\r\na=1\r\n[t]\r\nb=2\r\n"sv, "s", {"a"}},
      {"first duplicate section only", "[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n"sv, "s", {"a"}},
      {"missing section", "[t]\r\na=1\r\n"sv, "s", {}},
      {"empty section", "[s]\r\n[t]\r\na=1\r\n"sv, "s", {}},
      {"lone CR line ends", "[s]\ra=1\rb=2"sv, "s", {"a", "b"}},
      // The profile functions list the empty name, which ends a list of
      // NUL-separated names: the keys after it were lost.
      {"empty key name", "[s]\r\na=1\r\n=2\r\nb=3\r\n"sv, "s", {"a", "b"}, {{"a"}}},
      {"blanks inside brackets", "[ s ]\r\na=1\r\n"sv, "s", {"a"}},
  };
  return cases;
}

}  // namespace ini_contract
