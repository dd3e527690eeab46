// The settings the dialog edits, copied between the saver's record and the
// dialog's own view of them.
#pragma once

#include "dialog/config_model.h"
#include "settings/saver_settings.h"

config::EditedSettings EditedFrom(const TSaverSetting& settings);
// Changes only the edited fields of settings.
void CopyEditedInto(const config::EditedSettings& edited, TSaverSetting& settings);
