#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

// The waiting panel shown while the duel's course loads (WaitForPlayersToLoadGame).
class WaitForAllLoadGamePopup : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> popup;
    engine::Handle<engine::Text> timerText;

    void Awake() override;

private:
    engine::Subscription stateChanged_;
    engine::Subscription loadTimer_;
};
