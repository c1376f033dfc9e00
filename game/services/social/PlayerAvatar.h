#pragma once

#include <optional>

#include "sdk/auth/Scripted.h"

// The own player's avatar as the providers gave it (play games at sign-in, the social
// network's picture); none until one did. Duels and menus read it through the match flow.
class PlayerAvatar {
public:
    PlayerAvatar() = delete;
    static std::optional<sdk::Picture>& Current();
};
