/*
 * Declares one factory function that returns a newly owned ui::Form.
 */
#pragma once

#include <memory>

#include "ui/form_win.h"

std::unique_ptr<ui::Form> CreateConfigForm();
