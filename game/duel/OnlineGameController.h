#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/data/RideRecords.h"
#include "sdk/auth/Scripted.h"

// The duel flow's controller: the persistent object that holds one duel's opponent
// recording and race clock for the bikes and screens of that duel.
class OnlineGameController : public engine::Behaviour {
public:
    // The controller of the running game; none outside the duel scenes.
    static engine::Handle<OnlineGameController> Instance;

    // The own avatar shown in duels and menus; none until a provider gave one.
    static std::optional<sdk::Picture>& PlayerAvatar();

    // The opponent's recorded ride, read whole by the recording reader; none when this
    // duel has no recorded opponent.
    std::optional<BotRecordingData> botData;
    // The race clock, seconds.
    float gameTime = 0.0f;

    void Awake() override;
    void OnDestroy() override;
};
