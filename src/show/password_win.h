#pragma once

#include <windows.h>

#include <cstdint>

// The Windows 9x screen-saver password change for the owner window of /a;
// -1 when the system's change function could not be called.
int32_t ChangeSaverPassword();
