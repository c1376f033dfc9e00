#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/remote/RemoteConfigRecords.h"

// The jump event's menu controller. For now it holds what the event ride and the menus read:
// the difficulty the player chose and which crates are still to be won.
class EventLongestJumpController : public engine::Behaviour {
public:
    // The chosen difficulty, and its index in the remote configuration's difficulty list.
    static inline LongestJumpDifficulty currentDifficulty;
    static inline int currentDifficultyId = 0;

    // False only when the profile's list of received crates has an entry at the global
    // crate `index` and that entry is 1; an absent or shorter list leaves every crate open.
    static bool CheckIsBoxAvailable(int index);
    // Shows the event menu of the stored difficulty, as when coming back from a ride. The
    // event menu is not built yet: this only says so.
    static void ShowEventMenu();

    // ---- set in the scene recipe
    std::shared_ptr<MapDataSO> mapsData;

    // Loads the scene of the event's map (the difficulties' `map_id`), closing the loading
    // canvas once it has loaded.
    void StartGameplay();
};
