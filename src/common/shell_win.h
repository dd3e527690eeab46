#pragma once

#include <string>

// Opens a web or mail address with the user's default program (no owner
// window, default verb, SW_SHOW). Anything else is not opened. Returns whether
// the text was handed to the shell; the shell's own answer is not looked at.
bool OpenLink(const std::string& link);
