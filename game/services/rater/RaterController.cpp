/*
 * Writes one fixed line to the log at each call and keeps no state.
 */
#include "game/services/rater/RaterController.h"

#include "engine/core/Log.h"

void RaterController::TryToShowRater() { engine::Debug::Log("[Rater] show_apprater_1"); }
