#include "game/duel/OnlineGameUIController.h"

#include "engine/core/StaticReset.h"
#include "game/menus/framework/MenuBase.h"

namespace {
engine::Handle<OnlineGameUIController>& Slot() {
    static engine::Handle<OnlineGameUIController> slot;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { slot.Reset(); });
    return slot;
}
}  // namespace

OnlineGameUIController* OnlineGameUIController::Instance() { return Slot().Get(); }

void OnlineGameUIController::Awake() { Slot() = engine::Handle<OnlineGameUIController>(this); }

void OnlineGameUIController::ShowSearchingOpponentPopup() {
    if (MenuBase* popup = searchingOpponentPopup.Get()) popup->Show();
}
