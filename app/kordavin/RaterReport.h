#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

// What the runner shows of the rating prompt, and the device's part in it. Each offer of the
// main menu: "rater: show_apprater_1 → ConditionsNotSatisfied; apprater_cond_game_counter 4
// [GEqualThan] 6 = False" or "rater: prompt shown". A store page or a mail the game opens
// puts it in the background until the player comes back ("app: paused (store page)", "app:
// resumed"). The claim's reply: the reward and the balances.
class RaterReport final : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    void SetSay(std::function<void(const std::string&)> say);
    void OnFrameStart() override;

private:
    std::function<void(const std::string&)> say_;
    engine::SubscriptionBag subscriptions_;
    engine::Subscription claimReply_;
    std::size_t urlsSeen_ = 0;
    std::optional<float> hardBeforeClaim_;
    std::optional<float> softBeforeClaim_;
};
