#pragma once

#include <memory>

#include "ui/form_win.h"

bool HasStaticPreview();
std::unique_ptr<ui::Form> CreatePreviewForm(bool staticPreview);
