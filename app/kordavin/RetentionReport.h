#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

// Says once what the run's retention report did, when it is done:
// "retention: day 1, D1_retention sent", "retention: day 8, no event for that day",
// "retention: day 2 already reported, nothing sent" or "retention: no internet time (...),
// no day counted".
class RetentionReport final : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    void SetSay(std::function<void(const std::string&)> say) { say_ = std::move(say); }
    void OnFrameStart() override;

private:
    std::function<void(const std::string&)> say_;
    bool said_ = false;
};
