#include "game/duel/OnlineGameController.h"

#include "game/services/social/PlayerAvatar.h"

std::optional<sdk::Picture>& OnlineGameController::PlayerAvatar() { return ::PlayerAvatar::Current(); }
