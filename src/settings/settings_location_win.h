#pragma once

// Works out which saver this is and where its files are.
void LocateSettings();
