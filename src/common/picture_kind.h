// Which picture formats the saver shows, chosen by the file's extension as the
// builder's pictures have always been chosen.
#pragma once

#include <string_view>

enum class PictureKind { Unknown, Bitmap, Icon, Metafile, EnhancedMetafile, Jpeg, Gif };

PictureKind PictureKindOf(std::string_view fileName);
