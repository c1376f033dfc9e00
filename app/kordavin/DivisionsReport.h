#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

// Says what the leaderboard window shows once each table is on screen: the division's name
// and index with the time to the weekly reset, a line a row (place, name, score, crate,
// "(you)") with the zone separators where they stand, the overview's divisions, the global
// list with its gap; and the padlock's tooltip when the locked entry is pressed.
class DivisionsReport final : public engine::EngineSystem {
public:
    explicit DivisionsReport(engine::Engine& engine) : EngineSystem(engine) {}
    void SetSay(std::function<void(const std::string&)> say) { say_ = std::move(say); }
    void OnEndOfFrame() override;

private:
    std::function<void(const std::string&)> say_;
    int roomsSeen_ = 0;
    int listsSeen_ = 0;
    bool overviewShown_ = false;
    bool tooltipShown_ = false;
};

// "4 days 13 hours" (and "13 hours 5 minutes" below a day).
std::string DaysAndHours(std::int64_t ticks);
