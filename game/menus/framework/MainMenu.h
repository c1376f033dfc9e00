#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

// The main screen's own buttons that code binds: the streak button opens the ad-streak window.
class MainMenu : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::Button> streakPopupBtn;

    void Start() override;
};
