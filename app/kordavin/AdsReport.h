#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "game/ads/mediation/AdConfigHandler.h"

// Prints the ad library's start-up steps as they happen: started, the ad configuration's
// source and id, the age-gate configuration, the age settled (or why there are no ads) with
// the group, sub-configuration and counters then in force, and the module step's outcome.
class AdsReport : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    void SetSay(std::function<void(const std::string&)> say) { say_ = std::move(say); }
    void OnEndOfFrame() override;

private:
    void SayChoice(const QEL::Ads::Internal::AdConfigHandler& handler);

    std::function<void(const std::string&)> say_;
    bool started_ = false;
    bool adConfig_ = false;
    bool ageConfig_ = false;
    bool settled_ = false;
};
