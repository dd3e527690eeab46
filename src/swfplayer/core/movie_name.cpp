#include "swfplayer/core/movie_name.h"

#include <cstdint>
#include <cwctype>

namespace swf {
namespace {

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

void AppendCodePoint(std::wstring& out, uint32_t code) {
  if (sizeof(wchar_t) == 2 && code > 0xFFFF) {
    code -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (code >> 10));
    out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
  } else {
    out += static_cast<wchar_t>(code);
  }
}

// Percent escapes stand for bytes of UTF-8. A byte that starts no whole
// UTF-8 sequence is taken as the Latin-1 character it names.
void AppendUtf8Bytes(std::wstring& out, const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    const size_t extra = lead >= 0xF0 && lead < 0xF5 ? 3
                         : lead >= 0xE0 && lead < 0xF0 ? 2
                         : lead >= 0xC2 && lead < 0xE0 ? 1
                                                       : 0;
    uint32_t code = lead & (0x7Fu >> extra);
    bool whole = extra > 0 && i + extra < bytes.size();
    for (size_t k = 1; whole && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (whole && code <= 0x10FFFF) {
      AppendCodePoint(out, code);
      i += extra + 1;
    } else {
      out += static_cast<wchar_t>(lead);
      ++i;
    }
  }
}

std::wstring DecodePercents(const std::wstring& text) {
  std::wstring out;
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      continue;
    }
    AppendUtf8Bytes(out, bytes);
    bytes.clear();
    out += text[i];
  }
  AppendUtf8Bytes(out, bytes);
  return out;
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size() || std::towlower(text[i]) != std::towlower(prefix[i])) return false;
  }
  return true;
}

}  // namespace

MovieLocation LocateMovie(const std::wstring& name) {
  MovieLocation where;
  if (name.empty()) return where;
  if (StartsWithNoCase(name, L"file://")) {
    std::wstring rest = DecodePercents(name.substr(7));
    // "file:///C:/x": the third slash belongs to the URL, not the path.
    if (rest.size() >= 3 && rest[0] == L'/' && std::iswalpha(rest[1]) &&
        (rest[2] == L':' || rest[2] == L'|')) {
      rest.erase(0, 1);
      if (rest[1] == L'|') rest[1] = L':';
    } else if (!rest.empty() && rest[0] != L'/') {
      rest.insert(0, L"//");  // a host: a share
    }
    where.kind = rest.empty() ? MovieNameKind::kEmpty : MovieNameKind::kLocalFile;
    where.path = rest;
    return where;
  }
  if (name.find(L"://") != std::wstring::npos) {
    where.kind = MovieNameKind::kWebAddress;
    return where;
  }
  where.kind = MovieNameKind::kLocalFile;
  where.path = name;
  return where;
}

}  // namespace swf
