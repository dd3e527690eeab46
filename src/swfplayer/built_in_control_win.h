// The class object of the built-in player's control, for a program that
// creates the control in its own process without any registration, as the
// saver's show does. The control's library (swfcontrol) serves it; the show
// includes this and nothing from the control's own folder.
#pragma once

#include <windows.h>

namespace swfctl {

HRESULT GetClassFactory(REFIID iid, void** object);

}  // namespace swfctl
