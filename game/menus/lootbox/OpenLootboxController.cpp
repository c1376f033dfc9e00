/*
 * Keeps the reveal's reward and close action, and makes the most recently awakened reveal
 * reachable through instance(). Show stores its data before the base class opens the menu; Hide
 * closes the menu first and then runs the action.
 */
#include "game/menus/lootbox/OpenLootboxController.h"

#include <utility>

#include "engine/core/StaticReset.h"

namespace {

engine::Handle<OpenLootboxController>& Slot() {
    static engine::Handle<OpenLootboxController> slot;
    return slot;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { Slot().Reset(); });

}  // namespace

OpenLootboxController* OpenLootboxController::instance() { return Slot().Get(); }

void OpenLootboxController::Awake() {
    MenuBase::Awake();
    Slot() = engine::Handle<OpenLootboxController>(this);
}

void OpenLootboxController::Show(const LootboxReward& shown, std::function<void()> actionOnHide,
                                 bool divisionBonus) {
    reward = shown;
    showDivisionBonus = divisionBonus;
    actionOnHide_ = std::move(actionOnHide);
    MenuBase::Show();
}

void OpenLootboxController::Hide(bool invokeAction) {
    // Read before the base class hides the menu. Hiding a reveal that was not showing drops the
    // stored action without running it, and invokeAction does not affect that action.
    const bool wasShown = isActive();
    MenuBase::Hide(invokeAction);
    // Taken before the call, so that an action that opens the reveal again keeps its own.
    if (auto action = std::exchange(actionOnHide_, nullptr); wasShown && action) action();
}
