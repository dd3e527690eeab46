#include "dialog/banner_source_win.h"

#include "settings/saver_settings.h"

bool ResolveBannerImage(std::string& fileName) {
  fileName = SaverSetting.Build_BannerImage;
  return false;
}
