// The play lists of the start sequence, built from the loaded settings file
// against the real file system.
#pragma once

#include <string>
#include <vector>

// Fills list (one of the five lists of SaverSetting, which decides its rules)
// from the list section of the settings file. Call after LoadSettings.
void BuildPlayList(const std::string& section, std::vector<std::string>& list);
// Shuffles the lists of SaverSetting whose sequence setting is 2.
void ApplyStartOrder();
