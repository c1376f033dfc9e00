#include "game/duel/jumpevent/EventLongestJumpController.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/core/data/Prefs.h"

namespace {

const bool kReset = engine::RegisterStaticReset([] {
    EventLongestJumpController::OnSetEventState.Clear();
    EventLongestJumpController::currentDifficulty = {};
    EventLongestJumpController::currentDifficultyId = 0;
    EventLongestJumpController::isUnlocked = false;
});

}  // namespace

bool EventLongestJumpController::CheckIsBoxAvailable(int index) {
    const auto& profile = QEL::Firebase::Prefs::data;
    if (!profile || index < 0) return true;
    const auto& received = profile->jumpEventBoxesReceived;
    if (static_cast<std::size_t>(index) >= received.size()) return true;
    return received[static_cast<std::size_t>(index)] != 1;
}

void EventLongestJumpController::ShowEventMenu() {
    engine::Debug::Log("[EventLongestJumpController] the event menu of \"" + currentDifficulty.difficulty +
                       "\" would show here");
}
