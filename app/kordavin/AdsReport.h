#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

// Prints the ad library's start-up steps as they happen: started, the age-gate
// configuration, the age settled (or why there are no ads).
class AdsReport : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    void SetSay(std::function<void(const std::string&)> say) { say_ = std::move(say); }
    void OnEndOfFrame() override;

private:
    std::function<void(const std::string&)> say_;
    bool started_ = false;
    bool ageConfig_ = false;
    bool settled_ = false;
};
