#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Holds the pause panel and its restart button.
class MenuPauseController : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::GameObject> buttonRestart;

    // Bound to the resume button; resuming is the pause panel's own menu closing.
    void ButtonResume() {}
};
