// Script budgets for the fuzz targets: smaller than a real show's, so that
// each run stays short, while the code paths are the same.
#pragma once

#include "player/avm1/vm.h"

inline avm1::Limits FuzzScriptLimits() {
  avm1::Limits limits;
  limits.actionsPerFrame = 20000;
  limits.maxObjects = 20000;
  limits.maxStringBytes = 1 << 20;
  limits.maxArrayLength = 1 << 16;
  limits.maxStackValues = 4096;
  limits.maxScriptClips = 64;
  return limits;
}
