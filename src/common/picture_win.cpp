#include "common/picture_win.h"

#include <ole2.h>
#include <olectl.h>

#include "common/picture_kind.h"

namespace {

// Reads the whole file into a movable global block, as OleLoadPicture wants
// its stream. Pictures bigger than 64 MB are not pictures a saver shows.
IStream* StreamOfFile(const std::string& fileName) {
  HANDLE file = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size = {};
  IStream* stream = nullptr;
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= (64 << 20)) {
    const DWORD bytes = static_cast<DWORD>(size.QuadPart);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* data = memory ? GlobalLock(memory) : nullptr;
    DWORD read = 0;
    const bool ok = data && ReadFile(file, data, bytes, &read, nullptr) && read == bytes;
    if (memory) GlobalUnlock(memory);
    if (ok && SUCCEEDED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
      memory = nullptr;  // the stream owns it now
    }
    if (memory) GlobalFree(memory);
  }
  CloseHandle(file);
  return stream;
}

}  // namespace

Picture::~Picture() { Clear(); }

void Picture::Clear() {
  if (picture_) picture_->Release();
  picture_ = nullptr;
}

bool Picture::Load(const std::string& fileName) {
  Clear();
  if (PictureKindOf(fileName) == PictureKind::Unknown) return false;
  IStream* stream = StreamOfFile(fileName);
  if (!stream) return false;
  IPicture* picture = nullptr;
  const HRESULT hr = OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(hr) || !picture) return false;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  if (FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height)) || width <= 0 ||
      height <= 0) {
    picture->Release();
    return false;
  }
  picture_ = picture;
  return true;
}

void Picture::Draw(HDC dc, const RECT& target) const {
  if (!picture_) return;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  // Himetric runs bottom-up: start at the bottom and go up by the height.
  picture_->Render(dc, target.left, target.top, target.right - target.left,
                   target.bottom - target.top, 0, height, width, -height, nullptr);
}
