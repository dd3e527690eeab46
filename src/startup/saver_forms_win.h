#pragma once

#include <memory>

#include "startup/command_line.h"
#include "ui/form_win.h"

// The one main form of the run mode, created but not yet shown; nullptr when
// the mode has none.
std::unique_ptr<ui::Form> CreateMainForm(const TSaverRunState& state);
