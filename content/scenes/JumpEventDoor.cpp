/*
 * Builds the way into the jump event from the main menu: a canvas for the difficulty list, a
 * button on the main panel, an unlock animation over that button, and a badge. The list screen
 * comes first, because its controller is what the registry stores and what later receives the open
 * button. The parts reach each other through handles stored in the components, not by object name.
 * No difficulty rows are made here; the list component gets a template and a parent for them
 * instead.
 */
#include "content/scenes/JumpEventDoor.h"

#include <string>
#include <string_view>

#include "content/scenes/UnlockOverlay.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventLongestJumpDifficulties.h"
#include "game/duel/jumpevent/JumpEventBadge.h"
#include "game/duel/jumpevent/JumpEventDifficultyMenuItem.h"
#include "game/menus/framework/BadgeRotationController.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/framework/UnlockEventMenu.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {

using Label = QEL::Localization::TMProLocalizedLabel;

constexpr float kTextSize = 40.0f;
constexpr float kItemWidth = 600.0f;
constexpr float kItemHeight = 110.0f;
// Used only when the badge has no rotation controller to hold it.
constexpr float kBadgeX = 540.0f;
constexpr float kBadgeY = 40.0f;

// Sets the anchored position and returns the same widget, so creation and placement fit in one
// expression. Anchors and pivot stay as the factory made them.
template <class T>
T& Place(T& widget, float x, float y) {
    engine::ui::RectOf(widget).SetAnchoredPosition({x, y});
    return widget;
}

// A kit text showing a text id in the player's language.
Label& TextOf(const std::string& name, engine::Transform& parent, std::string_view id, engine::Vector2 size) {
    engine::Text& text = engine::ui::CreateText(name, parent, {}, size);
    text.SetKind(engine::Text::Kind::TextKit);
    text.SetFontSize(kTextSize);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    auto* label = text.gameObject().AddComponent<Label>();
    label->SetDisplay(&text);
    label->localizationId = id;
    label->referenceSize = kTextSize;
    return *label;
}

// One difficulty of the list: the whole item is its button.
engine::Prefab DifficultyItemTemplate(engine::Handle<EventLongestJumpController> controller) {
    // The lambda lives on in the prefab after this function returns, so it captures the controller
    // as a handle, not as a reference.
    return engine::Prefab{
        "Difficulty", [controller](engine::GameObject& root) {
            engine::ui::RectOf(*root.AddComponent<engine::Image>()).SetSizeDelta({kItemWidth, kItemHeight});
            auto* button = root.AddComponent<engine::Button>();
            root.AddComponent<ButtonClickFx>();
            auto* item = root.AddComponent<JumpEventDifficultyMenuItem>();
            item->eventLongestJumpController = controller;
            // The id is empty because the text depends on the row's difficulty; the item gets the
            // label's handle instead.
            item->difficultyText = engine::Handle<Label>(
                &TextOf("DifficultyText", root.transform(), {}, {kItemWidth - 40.0f, 80.0f}));
            engine::Handle<JumpEventDifficultyMenuItem> self(item);
            button->onClick.AddPersistentListener(*item, "ShowEventMenu", [self] {
                if (auto* i = self.Get()) i->ShowEventMenu();
            });
        }};
}

// The controller and the list component sit on the canvas object, while the menu's panel is a
// child of it. Switching the panel off therefore leaves both components' own object active.
EventLongestJumpController& DifficultiesScreen() {
    engine::Canvas& canvas = engine::ui::CreateCanvas("JumpEventDifficulties", kJumpEventDifficultiesOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto* screen = canvas.gameObject().AddComponent<MenuBase>();
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    panel.gameObject().AddComponent<engine::Image>();
    screen->panel = engine::Handle<engine::GameObject>(&panel.gameObject());

    auto* controller = canvas.gameObject().AddComponent<EventLongestJumpController>();
    controller->eventDifficultyMenu = engine::Handle<MenuBase>(screen);
    controller->mapsData = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    controller->eventEndTitle = engine::Handle<Label>(
        &Place(TextOf("Title", panel, TextId("event_time_to_start"), {700.0f, 70.0f}), 0.0f, 300.0f));
    engine::Text& endTime =
        Place(engine::ui::CreateText("EndTime", panel, {}, {400.0f, 60.0f}), 0.0f, 230.0f);
    endTime.SetFontSize(kTextSize);
    endTime.SetAlignment(engine::TextAnchor::MiddleCenter);
    controller->textEventEndTime = engine::Handle<engine::Text>(&endTime);

    // The height is 3 * 110 + 40 = 370: three rows and the two 20-unit gaps set by the spacing
    // below. A fourth row would need 4 * 110 + 60 = 500.
    engine::RectTransform& rows = Place(
        engine::ui::CreateRect("Difficulties", panel, {kItemWidth, 3 * kItemHeight + 40.0f}), 0.0f, -20.0f);
    rows.gameObject().AddComponent<engine::VerticalLayoutGroup>()->spacing = 20.0f;
    auto* list = canvas.gameObject().AddComponent<EventLongestJumpDifficulties>();
    list->difficultyMenuContent = engine::Handle<engine::Transform>(&rows);
    list->difficultyMenuItemTemplate =
        DifficultyItemTemplate(engine::Handle<EventLongestJumpController>(controller));
    // This closes the link both ways: rows reach the controller through the template, and the
    // controller reaches the list through this handle.
    controller->difficultiesController = engine::Handle<EventLongestJumpDifficulties>(list);

    engine::Button& close =
        Place(engine::ui::CreateButton("CloseButton", panel, {220.0f, 80.0f}), 0.0f, -320.0f);
    close.gameObject().AddComponent<ButtonClickFx>();
    engine::Handle<MenuBase> shown(screen);
    // The handle is checked on each click, so the listener does nothing once the screen is gone.
    close.onClick.AddPersistentListener(*screen, "Hide", [shown] {
        if (auto* s = shown.Get()) s->Hide();
    });
    return *controller;
}

// The event's own button on the main screen: it opens the difficulty list.
engine::Button& OpenButton(engine::Transform& mainPanel) {
    engine::Button& open =
        Place(engine::ui::CreateButton("JumpEventButton", mainPanel, {320.0f, 100.0f}), -340.0f, -190.0f);
    open.gameObject().AddComponent<ButtonClickFx>();
    TextOf("Caption", open.transform(), TextId("jump_event_title"), {300.0f, 70.0f});
    // The click goes through UiManager, so the button needs no handle to the list screen or its
    // controller.
    open.onClick.AddPersistentListener("ShowEventLongestJump", [] { UiManager::ShowEventLongestJump(); });
    return open;
}

// The door's unlock: once a period, when the main screen shows with the event open, the lock
// over the door fades out.
void DoorUnlock(engine::Button& door, UiManager& registry) {
    const UnlockOverlay overlay = AddUnlockOverlay(door.transform());
    auto* unlock = door.gameObject().AddComponent<UnlockEventMenu>();
    // Takes the registry's value at this moment, so `mainMenu` has to be set before the door is
    // created.
    unlock->menu = registry.mainMenu;
    unlock->animator = engine::Handle<engine::Animator>(overlay.animator);
    unlock->animationClip = overlay.clip;
    unlock->objectLock = engine::Handle<engine::GameObject>(overlay.lock);
    unlock->isOneTime = false;
    unlock->prefsKey = "jump_event_unlock";
    // The trigger name comes from the type that also supplies the animator and clip, so it is not
    // spelled out a second time here.
    unlock->animationTrigger = UnlockOverlay::kTrigger;
}

// The badge: its button opens the difficulty list once the badge has started.
void Badge(engine::Transform& parent, BadgeRotationController* badges) {
    engine::RectTransform& holder = engine::ui::CreateRect("JumpEventBadge", parent, {180.0f, 180.0f});
    // On its own at the screen's right edge, clear of the main screen's buttons.
    if (!badges) Place(holder, kBadgeX, kBadgeY);
    // The component goes on the holder and the visible button is its child. Hiding `badgeGO`
    // therefore does not deactivate the object that carries the badge's logic.
    auto* badge = holder.gameObject().AddComponent<JumpEventBadge>();
    engine::Button& button = engine::ui::CreateButton("Badge", holder, {160.0f, 160.0f});
    button.gameObject().AddComponent<ButtonClickFx>();
    badge->badgeGO = engine::Handle<engine::GameObject>(&button.gameObject());
    badge->animator = engine::Handle<engine::Animator>(button.gameObject().AddComponent<engine::Animator>());
    badge->eventBadgeButton = engine::Handle<engine::Button>(&button);
    badge->badgeJumpsText = engine::Handle<Label>(
        &Place(TextOf("JumpsText", button.transform(), {}, {160.0f, 50.0f}), 0.0f, -50.0f));
    TextOf("Caption", button.transform(), TextId("jump_event_title"), {160.0f, 50.0f});
    if (badges) {
        // Init runs only after the handles above are filled, and before the badge joins the
        // controller's list, so the list never holds a badge that was not initialized.
        badge->Init(*badges);
        badges->badges.emplace_back(badge);
    }
}

}  // namespace

void CreateJumpEventDoor(UiManager& registry, engine::Transform& mainPanel, BadgeRotationController* badges) {
    // Keep this order: the controller must exist before the registry and the open button are tied
    // to it, and the button must exist before the unlock overlay can be laid over it.
    EventLongestJumpController& controller = DifficultiesScreen();
    registry.eventLongestJumpController = engine::Handle<EventLongestJumpController>(&controller);
    engine::Button& open = OpenButton(mainPanel);
    controller.eventButton = engine::Handle<engine::Button>(&open);
    DoorUnlock(open, registry);
    Badge(badges ? badges->transform() : mainPanel, badges);
}

}  // namespace content
