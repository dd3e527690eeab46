#include "common/picture_kind.h"

#include <gtest/gtest.h>

TEST(PictureKind, ChosenByExtensionInAnyCase) {
  struct {
    const char* name;
    PictureKind kind;
  } cases[] = {
      {"C:\\a\\b.bmp", PictureKind::Bitmap},  {"b.ICO", PictureKind::Icon},
      {"b.wmf", PictureKind::Metafile},       {"b.Emf", PictureKind::EnhancedMetafile},
      {"b.jpg", PictureKind::Jpeg},           {"b.JPEG", PictureKind::Jpeg},
      {"b.gif", PictureKind::Gif},            {"b.png", PictureKind::Unknown},
      {"C:\\my.jpg\\b", PictureKind::Unknown}, {"http://x/y.jpg", PictureKind::Jpeg},
      {"", PictureKind::Unknown},             {"b.jpg.txt", PictureKind::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureKindOf(c.name), c.kind) << c.name;
}
