#pragma once

#include <optional>

#include "sdk/auth/Scripted.h"

// The duel flow's controller; for now only the own avatar it shows in duels.
class OnlineGameController {
public:
    OnlineGameController() = delete;
    // The own avatar shown in duels and menus; none until a provider gave one.
    static std::optional<sdk::Picture>& PlayerAvatar();
};
