#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Engine.h"

// What the runner shows of the settings road: the screen when it opens ("settings: music
// 1.00, in-ride 1.00, effects 1.00; quality mid, anti-aliasing disabled; account: guest, id …,
// version 1.0.0"), each graphics choice ("graphics: quality high, anti-aliasing 8x"), each
// securing or recovery and how it ended with the top bar's balances after it, the pages
// opened in the browser and the achievements screen.
class SettingsReport final : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    void SetSay(std::function<void(const std::string&)> say) { say_ = std::move(say); }
    void OnFrameStart() override;
    // At the run's end: what the last frame did.
    void Flush() { OnFrameStart(); }

private:
    void Say(const std::string& line) const {
        if (say_) say_(line);
    }
    std::function<void(const std::string&)> say_;
    bool settingsShown_ = false;
    int aa_ = -1;
    int quality_ = -1;
    bool securing_ = false;
    bool recovering_ = false;
    std::size_t urls_ = 0;
    int achievements_ = 0;
};
