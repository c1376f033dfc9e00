/*
 * Cuts a shared set of tutorial targets down to those of a single id and hands these to the
 * tutorial controller.
 */
#include "game/menus/tutorial/TutorialIdObject.h"

#include "engine/core/Engine.h"
#include "game/menus/tutorial/MainTutorialController.h"
#include "game/menus/tutorial/TutorialTargetButton.h"

void TutorialIdObject::Init(int newId) {
    id = newId;
    engine::GameObject* target = tutorialTargetButton.Get();
    if (!target) return;
    for (TutorialTargetButton* button : target->GetComponents<TutorialTargetButton>()) {
        if (button->objectId != id) {
            // Removed targets are gone for good, so a later Init can choose only among those kept.
            engine::DestroyImmediate(button);
        } else if (auto* tutorial = MainTutorialController::instance.Get()) {
            tutorial->AddTarget(*button);
        }
    }
}
