/*
 * Keeps the avatar in a function-local static, created on first use and emptied by the engine's
 * static reset.
 */
#include "game/services/social/PlayerAvatar.h"

#include "engine/core/StaticReset.h"

namespace {
std::optional<sdk::Picture>& Slot() {
    static std::optional<sdk::Picture> avatar;
    return avatar;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { Slot().reset(); });
}  // namespace

std::optional<sdk::Picture>& PlayerAvatar::Current() { return Slot(); }
