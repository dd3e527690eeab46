// The saver's settings record. (Grows to every key of the settings file.)
#pragma once

#include <string>
#include <vector>

using TStringList = std::vector<std::string>;

struct TSaverSetting {
  TStringList PicturesList;
  TStringList MusicList;
  TStringList FlashList;
  TStringList VideoList;
  TStringList WebList;
};

extern TSaverSetting SaverSetting;
