// Between the system's 8-bit code pages (the ANSI one, UTF-8) and UTF-16.
#pragma once

#include <windows.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace win {

// Bytes the code page cannot map become U+FFFD or a look-alike, as the
// system's own "A" functions convert them. Empty for empty or absurdly long
// text.
inline std::wstring Widen(std::string_view text, UINT codePage = CP_ACP) {
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  const int got = MultiByteToWideChar(codePage, 0, text.data(), length, &wide[0], wideLength);
  wide.resize(static_cast<size_t>(got > 0 ? got : 0));
  return wide;
}

// Characters the code page lacks become its default character or a
// best-fit look-alike, as the system's "A" functions return them.
inline std::string Narrow(std::wstring_view text, UINT codePage = CP_ACP) {
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) return std::string();
  const int length = static_cast<int>(text.size());
  const int narrowLength = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (narrowLength <= 0) return std::string();
  std::string narrow(static_cast<size_t>(narrowLength), '\0');
  const int got = WideCharToMultiByte(codePage, 0, text.data(), length, &narrow[0], narrowLength, nullptr, nullptr);
  narrow.resize(static_cast<size_t>(got > 0 ? got : 0));
  return narrow;
}

// The 8-bit text that widens back to exactly text; nothing when the code
// page lacks one of its characters (a name the "A" file functions could not
// reach), or for empty text.
inline std::optional<std::string> NarrowExactly(std::wstring_view text, UINT codePage = CP_ACP) {
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  const int length = static_cast<int>(text.size());
  // UTF-8 takes no default-character check; it refuses unpaired surrogates instead.
  const bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8);
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int narrowLength =
      WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, usedDefaultOut);
  if (narrowLength <= 0 || usedDefault) return std::nullopt;
  std::string narrow(static_cast<size_t>(narrowLength), '\0');
  if (WideCharToMultiByte(codePage, flags, text.data(), length, &narrow[0], narrowLength, nullptr,
                          usedDefaultOut) != narrowLength ||
      usedDefault) {
    return std::nullopt;
  }
  if (Widen(narrow, codePage) != text) return std::nullopt;
  return narrow;
}

}  // namespace win
