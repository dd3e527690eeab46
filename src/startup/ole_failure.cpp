#include "startup/ole_failure.h"

#include <cstdio>

#include "startup/command_line.h"

TOleFailurePlan PlanForOleFailure(int32_t runMode) {
  switch (runMode) {
    case rmShow:
      return {true, false};
    case rmPreview:
      return {false, true};
    default:
      return {true, true};
  }
}

std::string OleFailureText(uint32_t code, const std::string& systemText, bool formRuns) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(code));
  std::string text = "The screen saver could not start the system's OLE services, which it needs to play "
                     "movies and show pictures (error ";
  text += number;
  if (!systemText.empty()) text += ": " + systemText;
  text += formRuns ? ").\n\nThe settings open without pictures." : ").\n\nThe screen saver ends.";
  return text;
}
