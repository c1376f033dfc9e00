/*
 * Keeps both slots at file scope and hands them out by reference, so callers install or read them
 * in place; a static reset empties both.
 */
#include "game/ride/hud/RaceHudSources.h"

#include "engine/core/StaticReset.h"

namespace {
std::shared_ptr<DuelCardSource> duelSource;
std::function<std::string()> mapSource;
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] {
    duelSource.reset();
    mapSource = nullptr;
});
}  // namespace

std::shared_ptr<DuelCardSource>& RaceHudSources::Duel() { return duelSource; }

std::function<std::string()>& RaceHudSources::MapToLoad() { return mapSource; }
