#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

// `--offline AT,FOR`: the device loses its internet AT seconds into the run and gets it back
// FOR seconds later (seconds of real time, counted in frames at 60 a second).
struct OfflineOption {
    double at = 0.0;
    double duration = 0.0;
    bool given = false;
};
// One command-line option if it is this one: 0 when it is not, 1 when taken, -1 with `reason`.
int ParseOfflineOption(int argc, char** argv, int& i, OfflineOption& option, std::string& reason);
const char* OfflineUsage();

// Switches the engine's reachability off and on at the option's times, saying each switch.
class OfflineSwitch final : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    int order() const override { return -900; }
    void Set(const OfflineOption& option, std::function<void(const std::string&)> say);
    void OnFrameStart() override;

private:
    OfflineOption option_;
    std::function<void(const std::string&)> say_;
    bool off_ = false;
    bool back_ = false;
};
