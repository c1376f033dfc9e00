/*
 * Puts the main menu together: each screen gets its own canvas, and the sorting orders decide
 * which covers which. BuildMainMenuFramework makes the main screen and the tooltip first, hands
 * both to the UiManager registry, and then builds the championship, booster, rater and division
 * screens. The menu controller comes from a separate call, while the loading wheel is part of the
 * framework and can also be made by itself.
 */
#include "content/scenes/MenuScenes.h"

#include <string>

#include "content/scenes/BoosterScreens.h"
#include "content/scenes/ChampionshipScreen.h"
#include "content/scenes/DivisionsScreens.h"
#include "content/scenes/DuelScreens.h"
#include "content/scenes/RaterScreen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/PopupManager.h"
#include "game/menus/framework/TooltipPopup.h"
#include "game/menus/framework/UiManager.h"

namespace content {

namespace {

// The main screen at the bottom, the tooltip over the screens, the wheel over everything
// (the loading canvas and the login popup included).
constexpr int kMainScreenOrder = 0;
constexpr int kTooltipOrder = 50;
constexpr int kLoadingWheelOrder = 1000;

// A menu on its own canvas, with the canvas group that shows and hides it.
template <class T = MenuBase>
T& MenuCanvas(const std::string& name, int sortingOrder) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(name, sortingOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    return *canvas.gameObject().AddComponent<T>();
}

// Both elements are kept in the popup's list, each carrying its own placement, rectangle and
// label. They start inactive, so nothing of the tooltip is drawn over the menu until one is
// switched on.
TooltipPopup& Tooltip() {
    auto& menu = MenuCanvas("TooltipPopup", kTooltipOrder);
    auto* tooltip = menu.gameObject().AddComponent<TooltipPopup>();
    for (TooltipType type : {TooltipType::Top, TooltipType::Bottom}) {
        engine::RectTransform& rect = engine::ui::CreateRect(type == TooltipType::Top ? "Top" : "Bottom",
                                                             menu.transform(), {420.0f, 120.0f});
        rect.gameObject().AddComponent<engine::Image>();
        auto* element = rect.gameObject().AddComponent<TooltipElement>();
        element->tooltipType = type;
        element->tooltipRect = engine::Handle<engine::RectTransform>(&rect);
        element->tooltipText =
            engine::Handle<engine::Text>(&engine::ui::CreateText("Label", rect, {}, {400.0f, 100.0f}));
        tooltip->tooltips.emplace_back(element);
        rect.gameObject().SetActive(false);
    }
    return *tooltip;
}

}  // namespace

void CreateMenuController() { engine::GameObject::Create("MenuController").AddComponent<MenuController>(); }

void CreateLoadingWheel() {
    auto& wheel = MenuCanvas<LoadingWheel>("LoadingWheel", kLoadingWheelOrder);
    wheel.lockBackButton = true;
    // The stretched image covers the whole canvas and comes before the spinner, so the spinner is
    // drawn over it.
    engine::ui::CreateStretched("Blocker", wheel.transform()).gameObject().AddComponent<engine::Image>();
    engine::ui::CreateImage("Spinner", wheel.transform(), {120.0f, 120.0f});
}

MainMenuFramework BuildMainMenuFramework() {
    auto& mainScreen = MenuCanvas("MainMenuScreen", kMainScreenOrder);
    mainScreen.visibleOnStart = true;
    mainScreen.blockClose = true;
    // Content hangs under this child rather than under the canvas object itself, so the panel can
    // be switched off while the menu component above it stays active.
    mainScreen.panel = engine::Handle<engine::GameObject>(
        &engine::ui::CreateStretched("Panel", mainScreen.transform()).gameObject());

    CreateMainMenuOnline(mainScreen.panel->transform());

    TooltipPopup& tooltip = Tooltip();

    CreateLoadingWheel();

    // Both fields are set before the registry is passed on, so the championship builder receives
    // it with the main screen and the tooltip already in place.
    auto* registry = engine::GameObject::Create("UiManager").AddComponent<UiManager>();
    registry->mainMenu = engine::Handle<MenuBase>(&mainScreen);
    registry->tooltipPopup = engine::Handle<TooltipPopup>(&tooltip);
    engine::Button& championships = BuildChampionshipScreen(*registry, mainScreen.panel->transform());
    BuildBoosterScreens();
    BuildRaterScreen();
    BuildDivisionsScreens(mainScreen.panel->transform());

    engine::GameObject::Create("PopupManager").AddComponent<PopupManager>();
    return {&mainScreen, registry, &championships};
}

}  // namespace content
