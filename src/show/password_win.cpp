#include "show/password_win.h"

int32_t ChangeSaverPassword() { return -1; }
