// The contract cases answered by the Windows profile functions: the reference
// that our own INI reader is held to.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "../ini_contract_cases.h"
#include "settings/int_syntax.h"
#include "temp_folder.h"

namespace {

using namespace ini_contract;

std::string WriteCaseFile(const TempFolder& dir, size_t index, std::string_view bytes) {
  const std::string path = dir.Path() + "case" + std::to_string(index) + ".ini";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The value, or nullopt when the function falls back to its default (two
// different defaults tell an absent key from one that holds a default's text).
std::optional<std::string> ProfileRead(const char* section, const char* key, const std::string& file) {
  std::string buffer(1 << 16, '\0');
  const auto read = [&](const char* fallback) {
    const DWORD length = GetPrivateProfileStringA(section, key, fallback, &buffer[0],
                                                  static_cast<DWORD>(buffer.size()), file.c_str());
    return buffer.substr(0, length);
  };
  const std::string first = read("\x01");
  if (first == "\x01" && read("\x02") == "\x02") return std::nullopt;
  return first;
}

std::vector<std::string> ProfileKeys(const char* section, const std::string& file) {
  std::string buffer(1 << 16, '\0');
  const DWORD length = GetPrivateProfileStringA(section, nullptr, "", &buffer[0],
                                                static_cast<DWORD>(buffer.size()), file.c_str());
  std::vector<std::string> keys;
  for (size_t at = 0; at < length && buffer[at] != '\0';) {
    const size_t end = buffer.find('\0', at);
    keys.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  return keys;
}

TEST(IniContract, ProfileFunctionsGiveTheTableValues) {
  TempFolder dir;
  const std::vector<ValueCase>& cases = ValueCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const ValueCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string file = WriteCaseFile(dir, i, c.file);
    const std::optional<std::string> value = ProfileRead(c.section, c.key, file);
    EXPECT_EQ(value, c.value ? std::optional<std::string>(*c.value) : std::nullopt);
    if (c.integer) {
      EXPECT_EQ(value ? ParseSettingsIntOr(*value, kIntFallback) : kIntFallback, *c.integer);
    }
  }
}

TEST(IniContract, ProfileFunctionsReadLongValuesWhole) {
  TempFolder dir;
  const std::string file = WriteCaseFile(dir, 0, LongValueFile());
  EXPECT_EQ(ProfileRead("s", "k", file), std::string(5000, 'a'));
}

TEST(IniContract, ProfileFunctionsListTheTableKeys) {
  TempFolder dir;
  const std::vector<KeysCase>& cases = KeysCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const KeysCase& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProfileKeys(c.section, WriteCaseFile(dir, i, c.file)), c.profileKeys.value_or(c.keys));
  }
}

}  // namespace
