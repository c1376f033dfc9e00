#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"

// The age window: shown at start when the age gate is on and no age is stored.
class AgeTagWindow : public engine::Behaviour {
public:
    bool isShown = false;
    static engine::Event<>& WindowShown();
    // The template of the age window's canvas ("AgeTagCanvas").
    static const engine::Prefab& CanvasTemplate();

    void Show();
    // The player entered an age: it is stored and the window closes.
    void Confirm(int age);
};
