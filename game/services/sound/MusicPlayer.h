#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/services/sound/SoundKeeper.h"

// Placed in a scene: starts a named track when it becomes active, and optionally fades
// the music out when it goes away.
class MusicPlayer : public engine::Behaviour {
public:
    int clipIndex = 0;
    std::string clipNameToPlay;
    // The menu volume when set, else the ride's.
    bool isMainMenu = false;
    std::shared_ptr<SoundKeeper> soundKeeper;
    bool stopMusicOndisable = false;
    // The music that was current when this player started.
    Clip previousClip;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
