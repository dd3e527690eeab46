#include "common/picture_kind.h"

#include "common/text.h"

PictureKind PictureKindOf(std::string_view fileName) {
  const std::string_view name = FileNamePart(fileName);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return PictureKind::Unknown;
  const std::string extension = AsciiLower(name.substr(dot + 1));
  if (extension == "bmp") return PictureKind::Bitmap;
  if (extension == "ico") return PictureKind::Icon;
  if (extension == "wmf") return PictureKind::Metafile;
  if (extension == "emf") return PictureKind::EnhancedMetafile;
  if (extension == "jpg" || extension == "jpeg") return PictureKind::Jpeg;
  if (extension == "gif") return PictureKind::Gif;
  return PictureKind::Unknown;
}
