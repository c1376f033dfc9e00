#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/core/data/Records.h"

namespace QEL::Firebase {

// The backend client object: one persistent scene object, created on first use, that
// carries the local mirror of backend results for the life of the run.
class FbManager : public engine::Behaviour {
public:
    // The client object; the first use creates the object "FbManager", kept across
    // scene loads, and with it subscribes the mirror ahead of every screen.
    static FbManager& Instance();

    // The last successful championship entry request; none until the first one.
    static std::optional<EnterChampionshipResult> enterChampionshipResult;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::SubscriptionBag mirror_;
};

}  // namespace QEL::Firebase
