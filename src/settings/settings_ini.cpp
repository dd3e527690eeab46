#include "settings/settings_ini.h"

bool IsWideTextFile(std::string_view bytes) {
  return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}
