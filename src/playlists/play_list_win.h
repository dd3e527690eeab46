#pragma once

#include <string>
#include <vector>

// Fills list from the list section of the settings file.
void BuildPlayList(const std::string& section, std::vector<std::string>& list);
// Shuffles the lists whose sequence setting asks for it.
void ApplyStartOrder();
