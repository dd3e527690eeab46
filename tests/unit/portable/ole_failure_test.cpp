#include "startup/ole_failure.h"

#include <gtest/gtest.h>

#include "startup/command_line.h"

namespace {

struct PlanCase {
  int32_t mode;
  bool tellUser;
  bool runForm;
};

// The show has nothing to play without OLE and ends; the dialog goes on
// without its pictures; a preview inside the system's dialog is never
// interrupted by a message box.
TEST(OleFailure, EachRunModeKnowsWhetherToTellAndWhetherToGoOn) {
  const PlanCase cases[] = {
      {rmShow, true, false},
      {rmDefault, true, true},
      {rmConfigure, true, true},
      {rmPreview, false, true},
  };
  for (const PlanCase& c : cases) {
    const TOleFailurePlan plan = PlanForOleFailure(c.mode);
    EXPECT_EQ(plan.tellUser, c.tellUser) << "mode " << c.mode;
    EXPECT_EQ(plan.runForm, c.runForm) << "mode " << c.mode;
  }
}

TEST(OleFailure, MessageNamesTheFailureNotAMissingFlashControl) {
  const std::string text = OleFailureText(0x8007000Eu, "Not enough memory resources are available.", false);
  EXPECT_NE(text.find("OLE"), std::string::npos) << text;
  EXPECT_NE(text.find("0x8007000E"), std::string::npos) << text;
  EXPECT_NE(text.find("Not enough memory resources"), std::string::npos) << text;
  EXPECT_EQ(text.find("install"), std::string::npos) << text;
  EXPECT_NE(text.find("ends"), std::string::npos) << text;

  const std::string dialog = OleFailureText(0x80010106u, "", true);
  EXPECT_NE(dialog.find("0x80010106)"), std::string::npos) << dialog;
  EXPECT_EQ(dialog.find("ends"), std::string::npos) << dialog;
}

}  // namespace
