#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace engine {
class ScriptedPresses;
}

// The pre-race booster menu of each duel as the runner sees it: the bot's draw ("bot's
// booster: nitro (0)" or "bot's booster: none"), the countdown's restart once both have decided
// ("countdown restarts at 4"). With `--booster N` the player's hands choose booster N as soon
// as the menu shows (its item, the equip button, the ready button) and the use's outcome is
// said with the boosters left ("booster use: used, boosters 1,1,1"); a booster the player does
// not own, or one beyond the menu's list, is said and not chosen, and the duel goes on.
class DuelBoosters {
public:
    using Say = std::function<void(const std::string&)>;

    DuelBoosters(std::optional<int> choice, Say say);

    // A new duel of the run begins.
    void BeginDuel();
    // After each frame; the presses go to `presses`.
    void AfterFrame(engine::ScriptedPresses& presses);

    // The menu's paths, by position of the booster in the menu's list.
    static std::string ItemPath(int position);
    static constexpr const char* kEquipButton = "ChooseBoosterMenu/Panel/EquipButton";
    static constexpr const char* kReadyButton = "ChooseBoosterMenu/Panel/ReadyButton";

private:
    void MenuShown(engine::ScriptedPresses& presses);
    void WatchTheUse();

    std::optional<int> choice_;
    Say say_;
    engine::SubscriptionBag subscriptions_;
    bool menuSeen_ = false;
    std::optional<int> lastTick_;
    // The menu's use call was seen waiting, and its reply came.
    bool useWaiting_ = false;
    bool useAnswered_ = false;
};
