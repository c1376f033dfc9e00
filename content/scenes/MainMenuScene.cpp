/*
 * Lays out the main menu when its scene is loaded: the recipe takes the framework's screen and
 * registry, adds the top bar, doors, badge column, bike preview and test ride to the screen's
 * panel, and then calls the recipes of the jump event and the settings. Positions are in units of
 * a 1280x720 layout measured from the parent's centre. The helpers hand controllers to each other
 * through engine handles, and the registry and the MainMenu component are where the doors' parts
 * are stored. Order matters: a piece has to exist before the code that looks it up or receives it.
 */
#include "content/scenes/MainMenuScene.h"

#include <string>

#include "content/scenes/Captions.h"
#include "content/scenes/JumpEventDoor.h"
#include "content/scenes/JumpEventMenu.h"
#include "content/scenes/MainMenuPaths.h"
#include "content/scenes/MenuBike.h"
#include "content/scenes/MenuScenes.h"
#include "content/scenes/SettingsScreens.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/util/TextIds.h"
#include "game/duel/ChampionshipMenuController.h"
#include "game/menus/framework/BadgeRotationController.h"
#include "game/menus/framework/CurrencyBarController.h"
#include "game/menus/framework/FxItem.h"
#include "game/menus/framework/FxSpawner.h"
#include "game/menus/framework/Indicator.h"
#include "game/menus/framework/IndicatorsController.h"
#include "game/menus/framework/MainMenu.h"
#include "game/menus/framework/MainMenuController.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/RotateBikeInMenu.h"
#include "game/menus/framework/TopBarController.h"
#include "game/menus/framework/UiManager.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/MusicPlayer.h"
#include "game/services/sound/SoundKeeper.h"

namespace content {

namespace {

using engine::ui::RectOf;

// The layout's half extents are 640 and 360, and the positions below are chosen to stay inside
// them.
constexpr engine::Vector2 kReferenceResolution{1280.0f, 720.0f};
// The bar is 72 high, so its top edge lies at 320 + 36 = 356, just under the screen's 360.
constexpr float kTopBarY = 320.0f;
// The row is 100 high and spans -350 to -250, which leaves 10 units to the screen's lower edge.
constexpr float kDoorRowY = -300.0f;
constexpr float kDoorWidth = 150.0f;
// Must exceed kDoorWidth or the doors overlap; 170 against 150 leaves a gap of 20. With seven
// slots the outer centres are at -510 and 510 and the outer edges at -585 and 585, inside the
// 1200-wide row.
constexpr float kDoorSpacing = 170.0f;
// The column is 180 wide, so it reaches from 450 to 630, inside the right edge at 640.
constexpr float kBadgeColumnX = 540.0f;
constexpr float kIndicatorSize = 28.0f;
const engine::Color kIndicatorColour{0.92f, 0.18f, 0.16f, 1.0f};
constexpr int kBurstItems = 10;
constexpr float kBurstSeconds = 1.0f;
constexpr float kBurstItemSize = 40.0f;

// Returns the piece it was given with its own type, so creating, placing and storing can be one
// expression.
template <class T>
T& Place(T& piece, float x, float y) {
    RectOf(piece).SetAnchoredPosition({x, y});
    return piece;
}

// An icon and its amount: "<name>/Amount".
engine::Text& Balance(const char* name, engine::Transform& parent, float x, float y) {
    // The icon covers -94 to -46 and the amount -40 to 100 within the group, so a longer number
    // grows to the right and keeps clear of the icon.
    engine::RectTransform& group = Place(engine::ui::CreateRect(name, parent, {200.0f, 56.0f}), x, y);
    Place(engine::ui::CreateImage("Icon", group, {48.0f, 48.0f}), -70.0f, 0.0f);
    engine::Text& amount = Place(engine::ui::CreateText("Amount", group, "0", {140.0f, 48.0f}), 30.0f, 0.0f);
    amount.SetAlignment(engine::TextAnchor::MiddleLeft);
    return amount;
}

// The burst of one currency: items released from `start` into the icon at `target`.
void RewardBurst(engine::Transform& bar, const char* name, const char* target, engine::Transform& start) {
    // The burst's root is stretched over the bar and carries the spawner; the item is described by
    // a builder instead of a ready object.
    engine::RectTransform& root = engine::ui::CreateStretched(name, bar);
    auto* spawner = root.gameObject().AddComponent<FxSpawner>();
    spawner->fxItem =
        engine::Prefab{std::string(name) + "Item", [](engine::GameObject& item) {
                           // The size is set only when the item has a RectTransform; an item with
                           // a plain transform is left as it is.
                           if (auto* rect = dynamic_cast<engine::RectTransform*>(&item.transform()))
                               rect->SetSizeDelta({kBurstItemSize, kBurstItemSize});
                           // The items fly over the menu, so they must not take the taps meant for
                           // the buttons beneath them.
                           item.AddComponent<engine::Image>()->SetRaycastTarget(false);
                           item.AddComponent<FxItem>();
                       }};
    // The target is a path relative to the bar, such as "Soft/Icon", and is looked up right now,
    // so the balance has to be built before its burst.
    spawner->endPos = engine::Handle<engine::Transform>(bar.Find(target));
    spawner->startPos = engine::Handle<engine::Transform>(&start);
    spawner->numberOfObjects = kBurstItems;
    spawner->timeOfSpawning = kBurstSeconds;
}

// Builds the bar's texts first and the bursts last. The bursts' start is a child of the bar at
// -kTopBarY, which cancels the bar's own offset: 320 - 320 = 0, the screen's centre.
void TopBar(engine::Transform& panel) {
    engine::RectTransform& bar =
        Place(engine::ui::CreateRect("TopBar", panel, {1280.0f, 72.0f}), 0.0f, kTopBarY);
    engine::Text& name = Place(engine::ui::CreateText("PlayerName", bar, {}, {360.0f, 56.0f}), -420.0f, 0.0f);
    name.SetKind(engine::Text::Kind::TextKit);
    name.SetAlignment(engine::TextAnchor::MiddleLeft);
    // The name is shown through a label component that writes into this text, and the controller
    // gets the label, while the two balances are handed over as plain texts.
    auto* nameLabel = name.gameObject().AddComponent<QEL::Localization::TMProLocalizedLabel>();
    nameLabel->SetDisplay(&name);
    auto* top = bar.gameObject().AddComponent<TopBarController>();
    top->textPlayerName = engine::Handle<QEL::Localization::TMProLocalizedLabel>(nameLabel);
    top->textSoft = engine::Handle<engine::Text>(&Balance("Soft", bar, 300.0f, 0.0f));
    top->textHard = engine::Handle<engine::Text>(&Balance("Hard", bar, 520.0f, 0.0f));
    // Rewards fly from the middle of the screen into their balance.
    engine::RectTransform& start =
        Place(engine::ui::CreateRect("BurstStart", bar, {10.0f, 10.0f}), 0.0f, -kTopBarY);
    // Both calls need the balances created above, since they search the bar for the icons.
    RewardBurst(bar, mainmenu::kSoftFxName, "Soft/Icon", start);
    RewardBurst(bar, mainmenu::kHardFxName, "Hard/Icon", start);
}

// The balances over a full-screen menu, which hides the main screen's top bar.
void CurrencyHeader(engine::Transform& panel) {
    // The bar's height and the balances' offsets of 300 and 520 repeat those of TopBar, so the
    // amounts stay in place when the full-screen menu covers the main screen. Change them
    // together.
    engine::RectTransform& header =
        Place(engine::ui::CreateRect("Header", panel, {1280.0f, 72.0f}), 0.0f, kTopBarY);
    auto* bar = header.gameObject().AddComponent<CurrencyBarController>();
    bar->textSoft = engine::Handle<engine::Text>(&Balance("Soft", header, 300.0f, 0.0f));
    bar->textHard = engine::Handle<engine::Text>(&Balance("Hard", header, 520.0f, 0.0f));
}

// A door to a screen still to come: inactive, so that no button leads nowhere; the screen's
// own recipe binds it and shows it. A door with an indicator carries its dot and count.
struct DoorParts {
    engine::Button* button = nullptr;
    // Stays null for a door created without an indicator.
    Indicator* indicator = nullptr;
};

// The slot counts from 0 at the left and 3 is the middle: slot 0 lands at (0 - 3) * 170 = -510,
// slot 3 at 0 and slot 6 at 510. Another slot count needs another middle value.
DoorParts Door(engine::Transform& row, const char* name, std::string_view caption, int slot,
               bool withIndicator) {
    engine::Button& door = Place(engine::ui::CreateButton(name, row, {kDoorWidth, 90.0f}),
                                 (static_cast<float>(slot) - 3.0f) * kDoorSpacing, 0.0f);
    Caption(door, caption);
    DoorParts parts{&door, nullptr};
    if (withIndicator) {
        // The dot's centre is at 75 - 8 = 67 across and 38 up. With a size of 28 it reaches 81 and
        // 52, so it overhangs the door's corner at 75 and 45 by a few units.
        engine::Image& dot = Place(engine::ui::CreateImage(mainmenu::kIndicatorName, door.transform(),
                                                           {kIndicatorSize, kIndicatorSize}),
                                   kDoorWidth / 2.0f - 8.0f, 38.0f);
        dot.SetColor(kIndicatorColour);
        // Neither the dot nor its count takes raycasts, so a tap on that corner still belongs to
        // the door.
        dot.SetRaycastTarget(false);
        engine::Text& count =
            engine::ui::CreateText("Count", dot.transform(), {}, {kIndicatorSize, kIndicatorSize});
        count.SetAlignment(engine::TextAnchor::MiddleCenter);
        count.SetRaycastTarget(false);
        dot.gameObject().SetActive(false);
        // The component sits on the door and not on the dot, so hiding the dot does not switch off
        // the component that refers to it.
        parts.indicator = door.gameObject().AddComponent<Indicator>();
        parts.indicator->indicatorGo = engine::Handle<engine::GameObject>(&dot.gameObject());
        parts.indicator->textCount = engine::Handle<engine::Text>(&count);
    }
    // Hides the door with everything under it; the returned pointers still refer to the inactive
    // objects, so a caller can bind them.
    door.gameObject().SetActive(false);
    return parts;
}

// Creates the doors from left to right and gives each indicator to the shared controller, which
// the registry then knows. Doors without an indicator need no binding here, except the streak
// door, whose button goes to the MainMenu component.
void Doors(engine::Transform& panel, MainMenu& mainMenu, UiManager& registry) {
    engine::RectTransform& row =
        Place(engine::ui::CreateRect("Doors", panel, {1200.0f, 100.0f}), 0.0f, kDoorRowY);
    auto* indicators = row.gameObject().AddComponent<IndicatorsController>();
    registry.indicators = engine::Handle<IndicatorsController>(indicators);
    const auto held = [](const DoorParts& door) { return engine::Handle<Indicator>(door.indicator); };
    indicators->partsIndicator = held(Door(row, "GarageButton", TextId("menu_garage"), 0, true));
    Door(row, "CratesButton", TextId("menu_crates"), 1, false);
    indicators->specialPackIndicator = held(Door(row, "ShopButton", TextId("menu_shop"), 2, true));
    Door(row, "DivisionsButton", TextId("menu_divisions"), 3, false);
    indicators->dailyIndicator = held(Door(row, "DailyButton", TextId("menu_daily"), 4, true));
    mainMenu.streakPopupBtn =
        engine::Handle<engine::Button>(Door(row, "StreakButton", TextId("menu_streak"), 5, false).button);
    indicators->settingsIndicator = held(Door(row, "SettingsButton", TextId("menu_settings"), 6, true));
}

// The promotional badges, one above the other; each badge's own recipe adds it here.
BadgeRotationController& BadgeColumn(engine::Transform& panel) {
    // The column covers -170 to 250 in height, between the test ride's button below it and the top
    // bar, whose lower edge is at 284.
    engine::RectTransform& column =
        Place(engine::ui::CreateRect("Badges", panel, {180.0f, 420.0f}), kBadgeColumnX, 40.0f);
    return *column.gameObject().AddComponent<BadgeRotationController>();
}

// The bike turns under a drag across the middle of the screen; a tap stops it.
void BikePreview(engine::Transform& panel) {
    // The bike stands in the 3D scene while the drag area lies on the panel, so the area's pointer
    // events have to be forwarded to the turntable.
    engine::Transform& platform = CreateMenuBike();
    auto* turntable = platform.gameObject().AddComponent<RotateBikeInMenu>();
    turntable->platform = engine::Handle<engine::Transform>(&platform);

    engine::Image& area = Place(engine::ui::CreateImage("BikePreview", panel, {640.0f, 340.0f}), 0.0f, 40.0f);
    // Fully transparent: the area is there for the pointer alone and must not tint the bike behind
    // it. It remains a raycast target, which the events below depend on.
    area.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    auto* pointer = area.gameObject().AddComponent<engine::EventTrigger>();
    // The callbacks hold a handle and check it at each event, so an event that comes after the
    // turntable is gone does nothing.
    engine::Handle<RotateBikeInMenu> self(turntable);
    pointer->onBeginDrag.AddPersistentListener(*turntable, "OnBeginDrag", [self](engine::PointerEventData&) {
        if (auto* t = self.Get()) t->OnBeginDrag();
    });
    pointer->onEndDrag.AddPersistentListener(*turntable, "OnEndDrag", [self](engine::PointerEventData&) {
        if (auto* t = self.Get()) t->OnEndDrag();
    });
    pointer->onPointerClick.AddPersistentListener(*turntable, "OnClick", [self](engine::PointerEventData&) {
        if (auto* t = self.Get()) t->OnClick();
    });
}

// The offline test ride stays for the developers, small in a corner.
void TestRide(engine::Transform& panel, MainMenuController& controller) {
    // The button covers -228 to -172 in height, in the gap between the badge column's lower edge
    // at -170 and the door row's upper edge at -250.
    engine::Button& play =
        Place(engine::ui::CreateButton("PlayButton", panel, {150.0f, 56.0f}), 555.0f, -200.0f);
    Caption(play, TextId("menu_test_ride"));
    engine::Handle<MainMenuController> self(&controller);
    play.onClick.AddPersistentListener(controller, "ButtonPlay", [self] {
        if (auto* c = self.Get()) c->ButtonPlay();
    });
}

// Runs for each load of the scene. The framework comes first, because it supplies the screen, the
// registry and the championships button that the later steps fill in or place.
void MainMenuRecipe(engine::Scene&) {
    engine::GameObject& root = engine::GameObject::Create("MainMenu");
    MainMenuFramework framework = BuildMainMenuFramework();
    MenuBase& screen = *framework.mainScreen;
    engine::Transform& panel = screen.panel->transform();

    // Scaling follows the width alone: a screen 1920 wide draws the layout at 1.5, one 720 wide at
    // 0.5625, and the 1280 units fit across in both cases.
    auto* scaler = screen.gameObject().AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kReferenceResolution;
    // Matched by width: the whole row of doors stays on a portrait screen too.
    scaler->matchWidthOrHeight = 0.0f;

    // Created before the test ride, whose button calls it, and entered in the registry so that
    // other menus can reach it.
    auto* controller = engine::GameObject::Create("MainMenuController").AddComponent<MainMenuController>();
    controller->mainCanvas = engine::Handle<engine::Canvas>(screen.GetComponent<engine::Canvas>());
    framework.registry->mainMenuController = engine::Handle<MainMenuController>(controller);
    // Has to exist before Doors runs, which stores the streak button in it.
    auto* mainMenu = screen.gameObject().AddComponent<MainMenu>();

    TopBar(panel);
    // The championship screen is optional here: without its controller or its menu the header is
    // left out and the rest of the menu is still built.
    if (auto* championships = framework.registry->championshipController.Get())
        if (auto* championshipScreen = championships->menu.Get())
            CurrencyHeader(championshipScreen->panel->transform());
    Place(*framework.championshipsButton, 0.0f, -190.0f);
    Caption(*framework.championshipsButton, TextId("menu_championships"));
    Doors(panel, *mainMenu, *framework.registry);
    // Kept in a variable because the jump event's door below receives this column.
    BadgeRotationController& badges = BadgeColumn(panel);
    BikePreview(panel);
    TestRide(panel, *controller);

    // The jump event's door and its screens come from their own recipe files, one line each.
    CreateJumpEventDoor(*framework.registry, panel, &badges);
    CreateJumpEventMenu();
    BuildSettingsScreens();

    // The player sits on the scene's root object, apart from the screen, so hiding the screen does
    // not disable it.
    auto* music = root.AddComponent<MusicPlayer>();
    music->soundKeeper = SoundKeeper::Load("Sounds/Music");
    music->clipNameToPlay = "menu_theme";
    music->isMainMenu = true;
    music->stopMusicOndisable = true;
}

}  // namespace

// Only ties the scene's name to its recipe; no object is created until the scene is loaded.
void RegisterMainMenuScene() { engine::SceneManager::RegisterScene("MainMenu", MainMenuRecipe); }

}  // namespace content
