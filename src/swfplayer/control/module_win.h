// What the control's parts share: the module that holds them and the count
// of live objects and server locks that keeps a DLL loaded.
#pragma once

#include <windows.h>

#include "swfplayer/built_in_control_win.h"

namespace swfctl {

// The module whose window classes the control registers: the DLL when it
// was loaded as a COM server, else the program.
HINSTANCE Module();
void SetModule(HINSTANCE module);
void ObjectCreated();
void ObjectDestroyed();
void LockModule(bool lock);
bool ModuleInUse();

}  // namespace swfctl
