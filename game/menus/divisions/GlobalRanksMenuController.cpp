#include "game/menus/divisions/GlobalRanksMenuController.h"

#include "engine/core/StaticReset.h"

namespace {
bool ranksRefresh = false;
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { ranksRefresh = false; });
}  // namespace

void GlobalRanksMenuController::ResetRefreshTrigger() { ranksRefresh = true; }
bool GlobalRanksMenuController::refreshAllowed() { return ranksRefresh; }
void GlobalRanksMenuController::ConsumeRefresh() { ranksRefresh = false; }
