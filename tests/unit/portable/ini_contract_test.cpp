// The contract cases answered by our own INI reader; the same table is run
// through the Windows profile functions under Wine.
#include <gtest/gtest.h>

#include "../ini_contract_cases.h"
#include "settings/ini_document.h"

namespace {

using namespace ini_contract;

TEST(IniContract, DocumentGivesTheTableValues) {
  for (const ValueCase& c : ValueCases()) {
    SCOPED_TRACE(c.name);
    const IniDocument document(c.file);
    const std::optional<std::string> value = document.Read(c.section, c.key);
    EXPECT_EQ(value, c.value ? std::optional<std::string>(*c.value) : std::nullopt);
    if (c.integer) {
      EXPECT_EQ(document.ReadInteger(c.section, c.key, kIntFallback), *c.integer);
    }
  }
}

TEST(IniContract, DocumentReadsLongValuesWhole) {
  EXPECT_EQ(IniDocument(LongValueFile()).Read("s", "k"), std::string(5000, 'a'));
}

TEST(IniContract, DocumentListsTheTableKeys) {
  for (const KeysCase& c : KeysCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IniDocument(c.file).SectionKeys(c.section), c.keys);
  }
}

}  // namespace
