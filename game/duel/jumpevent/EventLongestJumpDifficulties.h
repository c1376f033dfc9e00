#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class Transform;
}
class JumpEventDifficultyMenuItem;

// The jump event's list of difficulties: one item per difficulty of the remote
// configuration, in its order. An empty list in the configuration shows an empty list.
class EventLongestJumpDifficulties : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    // Builds one item: an object carrying a JumpEventDifficultyMenuItem wired to the
    // event's controller, but for its difficulty.
    std::optional<engine::Prefab> difficultyMenuItemTemplate;
    engine::Handle<engine::Transform> difficultyMenuContent;

    // The items built by the last refresh, in list order.
    std::vector<engine::Handle<JumpEventDifficultyMenuItem>> items;

    // Builds the list anew; the items of an earlier refresh go, so that the event opening
    // again in the same menu lists each difficulty once.
    void RefreshDifficulties();
};
