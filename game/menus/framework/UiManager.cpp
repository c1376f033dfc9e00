/*
 * Holds the current registry and the booster-ad event in one static object, and answers each
 * screen lookup through it. A lookup gives null both when there is no registry and when its handle
 * is empty or its screen has been destroyed, so callers must test the result.
 */
#include "game/menus/framework/UiManager.h"

#include "engine/core/StaticReset.h"
#include "game/menus/framework/IndicatorsController.h"
#include "game/menus/framework/MainMenuController.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/TooltipPopup.h"

namespace {

struct Statics {
    engine::Handle<UiManager> instance;
    engine::Event<> showBoosterAdPopup;
};

// Built on first use, so it is ready even when another file's static initializer asks for it.
Statics& S() {
    static Statics statics;
    return statics;
}

// Empties the contents but keeps the object, so references to the event stay valid; its
// subscribers must subscribe again afterwards.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    S().instance.Reset();
    S().showBoosterAdPopup.Clear();
});

}  // namespace

UiManager* UiManager::instance() { return S().instance.Get(); }
// The event does not belong to a registry, so subscriptions outlive a change of main menu.
engine::Event<>& UiManager::OnShowBoosterAdPopup() { return S().showBoosterAdPopup; }

// The newest registry takes over, so each load of the main menu replaces the handle left by the
// one before.
void UiManager::Awake() { S().instance = engine::Handle<UiManager>(this); }

MenuBase* UiManager::GetShopMenu() {
    UiManager* registry = instance();
    return registry ? registry->shopMenu.Get() : nullptr;
}

TooltipPopup* UiManager::GetTooltipPopup() {
    UiManager* registry = instance();
    return registry ? registry->tooltipPopup.Get() : nullptr;
}

ChampionshipMenuController* UiManager::GetChampionshipController() {
    UiManager* registry = instance();
    return registry ? registry->championshipController.Get() : nullptr;
}

MainMenuController* UiManager::GetMainMenuController() {
    UiManager* registry = instance();
    return registry ? registry->mainMenuController.Get() : nullptr;
}

void UiManager::ShowAdStreakPopup() {}

IndicatorsController* UiManager::GetIndicators() {
    UiManager* registry = instance();
    return registry ? registry->indicators.Get() : nullptr;
}
