/*
 * Overwrites the stored first-time poll flag with "No", keeping its key.
 */
#include "app/core/PlayerPrefsController.h"

#include "app/core/PrefKeys.h"
#include "engine/storage/Prefs.h"

void PlayerPrefsController::DeleteFirstTimePoll() { engine::Prefs::SetString(PrefKeys::FirstTimePoll, "No"); }
