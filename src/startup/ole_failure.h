// What the saver does when the system's OLE services do not start. OLE hosts
// the Flash control and loads the pictures; without it the show has nothing
// to play, while the settings dialog and the preview still work, only
// without their pictures. The user is told what failed, which is not that
// the Flash control is missing.
#pragma once

#include <cstdint>
#include <string>

struct TOleFailurePlan {
  // A preview lives inside the system's own dialog, where nobody is there to
  // answer a message box, and it is started again and again.
  bool tellUser = false;
  bool runForm = false;
};

TOleFailurePlan PlanForOleFailure(int32_t runMode);

// The message for the user: the failure code and the system's words for it,
// and what happens next.
std::string OleFailureText(uint32_t code, const std::string& systemText, bool formRuns);
