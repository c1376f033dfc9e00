/*
 * Compares the stored quality with kHighQuality once, as the object wakes; an unset volume handle
 * is skipped.
 */
#include "game/ride/hud/PostProcessController.h"

#include "engine/render/Settings.h"
#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"

void PostProcessController::Awake() {
    if (engine::PostProcessVolume* v = volume.Get())
        v->SetEnabled(QEL::Firebase::Prefs::Get(PrefKeys::QualitySettings) == kHighQuality);
}
