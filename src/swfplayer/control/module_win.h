// What the DLL's parts share: its own handle and the count of live objects
// and server locks that keeps it loaded.
#pragma once

#include <windows.h>

namespace swfctl {

HINSTANCE Module();
void ObjectCreated();
void ObjectDestroyed();
void LockModule(bool lock);
bool ModuleInUse();

}  // namespace swfctl
