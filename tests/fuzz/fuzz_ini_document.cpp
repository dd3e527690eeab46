// The INI reader takes whatever a settings or shortcut file holds: it must
// give back every byte, and a written value must read back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniDocument document(bytes);
  if (document.Serialize() != bytes) std::abort();

  // Names and a value taken from the input itself, so that they can match.
  const size_t third = size / 3;
  const std::string section(bytes.substr(0, third % 16));
  const std::string key(bytes.substr(third, third % 16));
  std::string value(bytes.substr(2 * third, third % 64));
  for (const std::string& name : document.SectionKeys(section)) document.Read(section, name);
  document.Read(section, key);
  document.ReadInteger(section, key, 0);

  // Names that the profile functions could store and find again.
  const auto storable = [](const std::string& name) {
    if (name.empty() || name.find_first_of("\r\n\0=[];", 0, 7) != std::string::npos) return false;
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a'; };
    return !blank(name.front()) && !blank(name.back());
  };
  if (!storable(section) || !storable(key)) return 0;
  document.Write(section, key, value);
  for (char& c : value) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  const IniDocument reread(document.Serialize());
  if (reread.Read(section, key) != value || document.Read(section, key) != value) std::abort();
  return 0;
}
