#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

// Says the menu stack each time it changes, bottom first: "menus: MainMenuScreen". Keep
// the subscription for as long as the lines should come; subscribe once the engine is up.
engine::Subscription SayMenuStackChanges(std::function<void(const std::string&)> say);
