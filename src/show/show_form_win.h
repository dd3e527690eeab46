#pragma once

#include <memory>

#include "ui/form_win.h"

// The show: the main form of /s, black over the primary monitor (or every
// monitor), playing the Flash list until an exit condition closes it.
std::unique_ptr<ui::Form> CreateShowForm();
