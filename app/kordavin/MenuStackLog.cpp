/*
 * Says the whole menu stack as one line after every change, such as "menus: A, B", or "menus:
 * (none)" when empty; the caller receives the subscription.
 */
#include "app/kordavin/MenuStackLog.h"

#include <utility>

#include "game/menus/framework/MenuController.h"

engine::Subscription SayMenuStackChanges(std::function<void(const std::string&)> say) {
    return MenuController::StackChanged().Subscribe([say = std::move(say)] {
        std::string line = "menus:";
        const auto names = MenuController::StackNames();
        if (names.empty()) line += " (none)";
        for (std::size_t i = 0; i < names.size(); ++i) line += (i == 0 ? " " : ", ") + names[i];
        say(line);
    });
}
