#include "dialog/edited_settings.h"

config::EditedSettings EditedFrom(const TSaverSetting& s) {
  config::EditedSettings e;
  e.MouseMove = s.MouseMove;
  e.MousePress = s.MousePress;
  e.KeyboardPress = s.KeyboardPress;
  e.ShowCursor = s.ShowCursor;
  e.OnlyEscKeyExit = s.OnlyEscKeyExit;
  e.FlashSequence = s.FlashSequence;
  e.FlashSize = s.FlashSize;
  e.FlashQuality = s.FlashQuality;
  e.FlashColor = static_cast<uint32_t>(s.FlashColor);
  e.FlashDownloadTime = s.FlashDownloadTime;
  e.FlashMute = s.FlashMute;
  return e;
}

void CopyEditedInto(const config::EditedSettings& e, TSaverSetting& s) {
  s.MouseMove = e.MouseMove;
  s.MousePress = e.MousePress;
  s.KeyboardPress = e.KeyboardPress;
  s.ShowCursor = e.ShowCursor;
  s.OnlyEscKeyExit = e.OnlyEscKeyExit;
  s.FlashSequence = e.FlashSequence;
  s.FlashSize = e.FlashSize;
  s.FlashQuality = e.FlashQuality;
  s.FlashColor = static_cast<int32_t>(e.FlashColor);
  s.FlashDownloadTime = e.FlashDownloadTime;
  s.FlashMute = e.FlashMute;
}
