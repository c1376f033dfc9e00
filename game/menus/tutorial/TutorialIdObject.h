#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The base of objects that serve as tutorial targets (a championship row, a menu button):
// its target object carries one tutorial target per possible id, and the object keeps
// only its own.
class TutorialIdObject : public engine::Behaviour {
public:
    int id = 0;
    // The object carrying the tutorial targets.
    engine::Handle<engine::GameObject> tutorialTargetButton;

    // Takes the id; keeps the targets whose object id is `id` (connected to the tutorial)
    // and removes the others.
    void Init(int newId);
};
