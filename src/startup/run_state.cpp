#include "startup/run_state.h"

TSaverRunState SaverRunState;
