#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

// Pauses the game while the device is offline (hidden at creation): shown with the time scale at 0 on every
// loss, hidden with the time scale back at 1 on every connection. One object of the boot
// scene for the whole run.
class LostConnectionPopup : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> popup;

    void OnShow();
    void OnClose();

    void Awake() override;

private:
    std::vector<engine::Subscription> subscriptions_;
};
