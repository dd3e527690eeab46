#pragma once

// Reads the settings file into SaverSetting.
void LoadSettings();
