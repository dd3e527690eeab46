#pragma once

#include <memory>

#include "ui/form_win.h"

// The one main form of a run mode, created but not yet shown; nullptr when the
// mode has none.
std::unique_ptr<ui::Form> CreateMainForm(int runMode);
