#include "game/duel/jumpevent/EventLongestJumpController.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/backend/loader/Loader.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"

namespace {

const bool kReset = engine::RegisterStaticReset([] {
    EventLongestJumpController::currentDifficulty = {};
    EventLongestJumpController::currentDifficultyId = 0;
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

void EventLongestJumpController::StartGameplay() {
    const int mapId = FbRemoteConfig::longestJumpDifficultiesConfig.map_id;
    const MapData* map = mapsData ? mapsData->GetMap(mapId) : nullptr;
    if (!map) {
        engine::Debug::LogError("[EventLongestJumpController] no map " + std::to_string(mapId) +
                                " in the maps data: the event does not start");
        return;
    }
    Loader::LoadLevel(map->sceneName, nullptr, engine::LoadSceneMode::Single, true, 0.0f);
}
