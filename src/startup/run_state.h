#pragma once

#include "startup/command_line.h"

// Written once by the command line, before any form exists; read-only after.
extern TSaverRunState SaverRunState;
