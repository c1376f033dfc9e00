#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class BikeStatsPopup;
class ChampionshipMenuController;
class EventLongestJumpController;
class IndicatorsController;
class LootboxPopup;
class MainMenuController;
class MenuBase;
class TooltipPopup;
struct LootboxData;
struct PartsPresetSO;

// The main-menu scene's registry of its main screens. Code anywhere reaches a screen of the
// current main menu through the static accessors, which give none without a registry (before
// the first main menu, and once its registry has gone with its scene). Screens are held by
// handles, so a screen's own module adds its field and, beside the screen, any show function
// that needs the screen's full type; each such function guards its own field.
class UiManager : public engine::Behaviour {
public:
    // ---- set in the scene recipe; each may be left empty
    engine::Handle<MenuBase> shopMenu;
    engine::Handle<MenuBase> mainMenu;
    engine::Handle<MenuBase> choseGameModeMenu;
    engine::Handle<TooltipPopup> tooltipPopup;
    engine::Handle<ChampionshipMenuController> championshipController;
    engine::Handle<LootboxPopup> lootboxPopup;
    engine::Handle<BikeStatsPopup> bikeStatsPopup;
    engine::Handle<MainMenuController> mainMenuController;
    engine::Handle<IndicatorsController> indicators;
    engine::Handle<EventLongestJumpController> eventLongestJumpController;

    // The registry of the loaded main menu, or none.
    static UiManager* instance();
    // The persistent booster-ad popup subscribes its show operation; the popup queue raises it.
    static engine::Event<>& OnShowBoosterAdPopup();

    static MenuBase* GetShopMenu();
    static TooltipPopup* GetTooltipPopup();
    static ChampionshipMenuController* GetChampionshipController();
    static MainMenuController* GetMainMenuController();
    // The ad-streak window, from the main menu's streak button. Nothing while the scene has
    // no such window.
    static void ShowAdStreakPopup();
    // The main menu's indicators; none before the first main menu.
    static IndicatorsController* GetIndicators();
    // The crate preview of a crate definition; the popup shows its own copy of the crate.
    // Nothing without a registry or the popup. Defined beside the popup (game/menus/lootbox).
    static void ShowLootboxPopup(LootboxData lootboxData);
    // The stats of a parts preset; nothing without a registry or the popup. Defined beside the
    // popup (game/menus/garage).
    static void ShowBikeStatsPopup(const PartsPresetSO& partsPresetSO);
    // Offers the main menu's rating trigger to the rating prompt; the prompt decides whether
    // its screen shows. Defined beside the rating screen (game/menus/rater).
    static void TryToShowRater();
    // The jump event's difficulty list. Defined beside the event's controller
    // (game/duel/jumpevent), as is the next.
    static void ShowEventLongestJump();
    // Back to the event menu of the chosen difficulty, as after a ride: the main menu, the
    // game-mode menu, the difficulty list and the event menu, each shown in turn.
    static void OpenLongestJumpEventMenu();

    void Awake() override;
};
