// The settings record on an INI document: how each key is read and written.
#pragma once

#include <string>

#include "settings/ini_document.h"
#include "settings/saver_settings.h"

// Fills every field of settings but the five lists from document.
// installFolder (ending in "\") completes relative picture names and the
// default background folder.
void LoadSettingsFrom(const IniDocument& document, const std::string& installFolder,
                      TSaverSetting& settings);

// Writes the fields that the saver writes back, in their fixed order, leaving
// every other key and section of the document as it was.
void WriteSettingsTo(const TSaverSetting& settings, IniDocument& document);
