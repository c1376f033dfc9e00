#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"

// What a player sees of the main menu, each line said on arrival and whenever it changes:
// "main menu: Guest90630158, 500 coins, 20 gems" (the top bar), "indicators: parts 2, daily !,
// settings !" (the marks on the doors), "badge: jump event" (the promotional badge presented),
// and "unlocked: championship 2" when a championship row plays its unlock. It reads the
// screen itself, so it says what is drawn, not what the profile holds.
class MainMenuReport {
public:
    using Say = std::function<void(const std::string&)>;
    explicit MainMenuReport(Say say) : say_(std::move(say)) {}

    // Call after each frame. The lines of a main menu just loaded wait for its first frame
    // (its widgets start then), unless `last` says no frame will follow.
    void AfterFrame(bool last = false);

    // "jump event" for the badge object "JumpEventBadge".
    static std::string BadgeName(const std::string& objectName);

private:
    void SayChange(std::string& last, const std::string& line);
    void SayUnlocks();

    Say say_;
    // The last lines said while the main menu is there; empty once it has gone, so that the
    // next arrival is said again.
    std::string topBar_, indicators_, badge_;
    // The top bar last seen, to tell a new arrival.
    engine::InstanceId topBarId_ = 0;
    // Unlock animations started per championship row, as counted so far.
    std::map<std::string, int> unlocks_;
};
