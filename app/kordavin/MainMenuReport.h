#pragma once

#include <functional>
#include <string>

// What a player sees of the main menu, said on arrival and whenever it changes: "main menu:
// Guest90630158, 500 coins, 20 gems". It reads the screen itself (the top bar's texts), so
// it says what is drawn, not what the profile holds.
class MainMenuReport {
public:
    using Say = std::function<void(const std::string&)>;
    explicit MainMenuReport(Say say) : say_(std::move(say)) {}

    // Call after each frame.
    void AfterFrame();

private:
    Say say_;
    // The last line said while the main menu is there; empty once it has gone, so that the
    // next arrival is said again.
    std::string topBar_;
};
