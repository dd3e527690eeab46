// Which texts the saver may hand to the shell. Settings files come from
// anywhere: only web and mail addresses are opened, never a program, a script
// or a network path.
#pragma once

#include <string_view>

bool IsOpenableLink(std::string_view link);
