#include "game/duel/OnlineGameController.h"

#include "engine/core/StaticReset.h"
#include "game/services/social/PlayerAvatar.h"

engine::Handle<OnlineGameController> OnlineGameController::Instance;

namespace {
const bool registered = engine::RegisterStaticReset([] { OnlineGameController::Instance.Reset(); });
}  // namespace

std::optional<sdk::Picture>& OnlineGameController::PlayerAvatar() { return ::PlayerAvatar::Current(); }

void OnlineGameController::Awake() { Instance = this; }

void OnlineGameController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}
