#pragma once

#include <memory>

#include "ui/form_win.h"

bool HasStaticPreview();
// previewArea: the Display Properties window of /p; without one the preview
// opens as a window of its own. nullptr when previewArea names no window.
std::unique_ptr<ui::Form> CreatePreviewForm(HWND previewArea, bool staticPreview);
