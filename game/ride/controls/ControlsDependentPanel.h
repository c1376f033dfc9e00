#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/remote/RemoteConfigRecords.h"

// Shows its panel of on-screen controls only when its scheme is the one in force, decided
// once when the overlay is made.
class ControlsDependentPanel : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> panel;
    ControlsType controlsType = ControlsType::AutoRideButtonsOnSide;

    void Awake() override;
};
