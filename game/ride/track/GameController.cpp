#include "game/ride/track/GameController.h"

#include "engine/core/StaticReset.h"

GameState GameController::gameState = GameState::WaitForPlayersToJoin;

namespace {
[[maybe_unused]] const bool registered =
    engine::RegisterStaticReset([] { GameController::gameState = GameState::WaitForPlayersToJoin; });
}  // namespace
