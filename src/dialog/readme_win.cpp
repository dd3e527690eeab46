#include "dialog/readme_win.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "common/file_read_win.h"

namespace {

// A read-me is a page of text; anything far larger is not one, and is not
// held in memory twice over (the bytes and the box's copy).
constexpr size_t kMaxReadmeBytes = 16u << 20;

bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct StreamSource {
  const std::string* bytes;
  size_t offset;
};

DWORD CALLBACK StreamFromString(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const size_t left = source->bytes->size() - source->offset;
  const size_t count = std::min(left, static_cast<size_t>(wanted > 0 ? wanted : 0));
  memcpy(buffer, source->bytes->data() + source->offset, count);
  source->offset += count;
  *given = static_cast<LONG>(count);
  return 0;
}

}  // namespace

void LoadReadme(HWND memo, const std::string& path) {
  if (!memo || !IsExistingFile(path)) return;
  std::string text;
  if (win::ReadWholeFile(path, kMaxReadmeBytes, text) != win::FileRead::kRead || text.empty()) return;
  StreamSource source = {&text, 0};
  EDITSTREAM stream = {};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = StreamFromString;
  SendMessageA(memo, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
}
