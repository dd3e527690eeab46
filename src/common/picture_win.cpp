#include "common/picture_win.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <utility>

#include "common/file_read_win.h"
#include "common/picture_kind.h"

namespace {

// Pictures bigger than this are not pictures a saver shows.
constexpr size_t kLargestPicture = 64 << 20;

// The whole file in a movable global block, as OleLoadPicture wants its
// stream; nothing for a missing, empty or oversized file.
win::ComPtr<IStream> StreamOfFile(const std::string& fileName) {
  std::string bytes;
  if (win::ReadWholeFile(fileName, kLargestPicture, bytes) != win::FileRead::kRead || bytes.empty()) {
    return nullptr;
  }
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* data = memory ? GlobalLock(memory) : nullptr;
  if (!data) {
    if (memory) GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  win::ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.Put()))) {
    GlobalFree(memory);
    return nullptr;
  }
  return stream;  // owns the block now
}

}  // namespace

void Picture::Clear() { picture_.Reset(); }

bool Picture::Load(const std::string& fileName) {
  Clear();
  if (PictureKindOf(fileName) == PictureKind::Unknown) return false;
  const win::ComPtr<IStream> stream = StreamOfFile(fileName);
  if (!stream) return false;
  win::ComPtr<IPicture> picture;
  if (FAILED(OleLoadPicture(stream.Get(), 0, FALSE, IID_IPicture, picture.PutVoid())) || !picture) {
    return false;
  }
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  if (FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height)) || width <= 0 ||
      height <= 0) {
    return false;
  }
  picture_ = std::move(picture);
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
