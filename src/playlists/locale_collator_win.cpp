#include "playlists/locale_collator_win.h"

#include <windows.h>

#include <climits>
#include <string_view>

#include "common/text_win.h"

namespace {

constexpr DWORD kIgnoreCase = NORM_IGNORECASE;

int Length(const std::string& text) {
  return text.size() < static_cast<size_t>(INT_MAX) ? static_cast<int>(text.size()) : INT_MAX;
}

}  // namespace

int LocaleCollator::Compare(const std::string& a, const std::string& b) {
  const int result = CompareStringA(LOCALE_USER_DEFAULT, kIgnoreCase, a.data(), Length(a), b.data(), Length(b));
  if (result == 0) return a.compare(b);
  return result - CSTR_EQUAL;
}

std::string LocaleCollator::SortKey(const std::string& text) {
  if (text.empty()) return std::string();
  // A key takes a few bytes per character; ask for the size only when the
  // first guess is too small.
  std::string key(text.size() * 6 + 16, '\0');
  int size = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | kIgnoreCase, text.data(), Length(text), &key[0],
                          Length(key));
  if (size == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    size = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | kIgnoreCase, text.data(), Length(text), nullptr, 0);
    if (size > 0) {
      key.assign(static_cast<size_t>(size), '\0');
      size = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | kIgnoreCase, text.data(), Length(text), &key[0],
                          size);
    }
  }
  if (size <= 0) {
    // Without a key the text stands for itself: it then equals only itself,
    // and sorts after every text that has a key.
    return std::string("\xFF\xFF", 2) + text;
  }
  key.resize(static_cast<size_t>(size));
  return key;
}

std::string LocaleCollator::FromUtf16(const std::u16string& text) {
  // UTF-16 in char16_t and in wchar_t are the same units on Windows.
  return win::Narrow(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
}
