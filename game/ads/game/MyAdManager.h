#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/ads/mediation/AdManagerBase.h"

// The game's ad manager, as far as start-up and scene loading reach it.
class MyAdManager : public engine::Behaviour {
public:
    void Init();
    void MarkSceneLoaded();
    void MarkLoaderFinished();
    bool ShowInGameInterstitial(const std::string& trigger);
    void StartGameplay();

    bool initialized() const { return initialized_; }
    int sceneLoadedMarks() const { return sceneLoadedMarks_; }
    int loaderFinishedMarks() const { return loaderFinishedMarks_; }
    int gameplayCount() const { return gameplayCount_; }

private:
    bool initialized_ = false;
    int sceneLoadedMarks_ = 0;
    int loaderFinishedMarks_ = 0;
    int gameplayCount_ = 0;
};
