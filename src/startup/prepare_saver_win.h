#pragma once

// The start sequence every run mode shares: the random generator, where the
// saver's files are, its settings and its play lists.
void PrepareSaver();
