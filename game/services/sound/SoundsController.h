#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/services/sound/SoundKeeper.h"

class FxPlayerList;

// The persistent player of the interface sounds ("menu_click", "Countdown", "show_item",
// "upgrade_part"), by name, and of the coin-count sound. The first one made stays across
// scenes; a later one removes its object at creation.
class SoundsController : public engine::Behaviour {
public:
    std::shared_ptr<SoundKeeper> fxList;
    engine::Handle<FxPlayerList> fxCoinsSound;

    static SoundsController* instance();

    // The first clip of `fxList` with exactly this name, once on the shared effect source;
    // nothing for a name no clip has. Without a controller nothing plays (one warning).
    static void Play(const std::string& clipName);
    // The coin sound for a reward: after `delayBeforeStart` seconds of real time, min(count,
    // 10) plays spread over 0.8 s of real time; none for a count of 0 or less. Runs while the
    // game is paused.
    static void PlayCoinsRewardSound(int rewardCount, float delayBeforeStart);

    void Awake() override;

private:
    engine::Routine CoinsRoutine(int rewardCount, float delayBeforeStart);
};
