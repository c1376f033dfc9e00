/*
 * Builds the jump event's own menu over a 3D view of the landing hill. CreateJumpEventMenu first
 * builds the road, then the canvas with its texts, buttons, crate label template and stat bars,
 * and finally, if there is a road, the camera, reward marks and personal best line. The menu
 * component ties these together through handles and shares one controller with the difficulty list
 * when that is already present. Its object stays inactive until the wiring is done. The menu's
 * show and close actions switch the background camera on and off.
 */
#include "content/scenes/JumpEventMenu.h"

#include <memory>
#include <string>

#include "content/scenes/HudLayout.h"
#include "content/scenes/JumpEventDoor.h"
#include "content/scenes/JumpEventRoad.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/tables/TableEnums.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventLongestJumpMenu.h"
#include "game/duel/jumpevent/JumpCrateReward.h"
#include "game/duel/jumpevent/JumpEventPersonalBest.h"
#include "game/duel/jumpevent/JumpEventPersonalBestUI.h"
#include "game/duel/jumpevent/JumpEventReward.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/garage/StatBar.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {

using hud_layout::KitText;
using hud_layout::Localized;
using hud_layout::PinAt;
using hud_layout::RectOf;

constexpr float kTextSize = 36.0f;
// The crate labels stand one under another from the top.
constexpr float kLabelStartY = 380.0f;
constexpr float kLabelHeight = 90.0f;
// The camera stands above and behind the lip, a little to the side, looking down the
// landing hill: the thresholds run up the screen.
constexpr float kCameraSide = 4.0f;
// Relative to the lip the camera is 4 to the side, 10 up and 8 back, and it aims at a point 18
// ahead and 10 down. The view direction is thus -4 sideways, -20 vertically and 26 forward.
// Changing one of these constants turns the camera as well as moving or re-aiming it.
constexpr float kCameraUp = 10.0f;
constexpr float kCameraAhead = -8.0f;
constexpr float kLookAhead = 18.0f;
constexpr float kLookDown = 10.0f;

// Deduces the type from the reference, which keeps the wiring below short. A handle does not keep
// its target alive, which is why the listeners check Get() before using it.
template <class T>
engine::Handle<T> HandleOf(T& t) {
    return engine::Handle<T>(&t);
}

// Makes a text and its localized label in one step. With no `id` the label has no text id of its
// own, as for captions whose content the menu fills in.
QEL::Localization::TMProLocalizedLabel& Label(const std::string& name, engine::Transform& parent,
                                              std::string_view id = {}) {
    return Localized(KitText(name, parent, {420.0f, 60.0f}, kTextSize, engine::TextAnchor::MiddleCenter), id);
}

// `at` is measured from the middle of the parent's bottom edge to the middle of the button's
// bottom edge, so {200, 30} puts the button 200 right of centre and 30 up. Without a caption no
// label is made, and the caller can add one and keep its handle.
engine::Button& Button(const std::string& name, engine::Transform& parent, engine::Vector2 at,
                       std::string_view caption = {}) {
    engine::Button& button = engine::ui::CreateButton(name, parent, {360.0f, 90.0f});
    PinAt(RectOf(button), {0.5f, 0.0f}, at);
    button.gameObject().AddComponent<ButtonClickFx>();
    if (!caption.empty()) Label("Caption", button.transform(), caption);
    return button;
}

// One crate label: the picture and "threshold m: crate" in its content, the horizontal line
// under it and the vertical line down to the mark; its button opens the crate's preview.
engine::Prefab CrateRewardTemplate(engine::RectTransform& canvas,
                                   std::shared_ptr<const NamedSpritesSO> icons) {
    // The builder lambda outlives this call. It holds the canvas as a handle, and its copy of the
    // shared pointer keeps the icon table loaded for as long as the template exists.
    engine::Handle<engine::RectTransform> canvasHandle(&canvas);
    return {
        "CrateReward", [canvasHandle, icons](engine::GameObject& root) {
            auto* label = root.AddComponent<JumpCrateReward>();
            label->mainCanvas = canvasHandle;
            label->boxIconsSO = icons;
            label->startPosY = kLabelStartY;
            label->height = kLabelHeight;
            engine::RectTransform& content =
                engine::ui::CreateRect("Content", root.transform(), {420.0f, 80.0f});
            label->content = HandleOf(content.gameObject());
            engine::Image& icon = engine::ui::CreateImage("CrateIcon", content, {72.0f, 72.0f});
            // Pinned to the middle of the content's left edge, so the icon stays at the left end
            // of the row whatever the content's width.
            PinAt(RectOf(icon), {0.0f, 0.5f}, {0.0f, 0.0f});
            label->crateIcon = HandleOf(icon);
            label->crateName = HandleOf(Label("CrateName", content));
            engine::Image& horizontal =
                engine::ui::CreateImage("HorizontalLine", root.transform(), {420.0f, 4.0f});
            // The content is 80 high, so its lower edge is 40 below its middle. At -44 the 4-unit
            // line covers -42 to -46, just clear of that edge.
            RectOf(horizontal).SetAnchoredPosition({0.0f, -44.0f});
            label->horizontalLine = HandleOf(RectOf(horizontal));
            // Hangs from the horizontal line down towards the mark.
            engine::Image& vertical = engine::ui::CreateImage("VerticalLine", root.transform(), {4.0f, 0.0f});
            // With the pivot at the top edge, added height extends the line downwards only, while
            // its top stays on the horizontal line. The height starts at 0, so nothing is visible
            // until the line is given a length.
            RectOf(vertical).SetPivot({0.5f, 1.0f});
            RectOf(vertical).SetAnchoredPosition({0.0f, -44.0f});
            label->verticalLine = HandleOf(RectOf(vertical));
            // The button goes on the root rather than on the content, next to the component it
            // calls.
            engine::Button& preview = *root.AddComponent<engine::Button>();
            engine::Handle<JumpCrateReward> self(label);
            preview.onClick.AddPersistentListener(*label, "ShowLootboxPopup", [self] {
                if (auto* l = self.Get()) l->ShowLootboxPopup();
            });
        }};
}

// The camera of the menu's background.
engine::Camera& MenuCamera(const engine::Transform& lip) {
    engine::GameObject& object = engine::GameObject::Create("JumpEventMenuCamera");
    const engine::Vector3 ahead = lip.forward();
    const engine::Vector3 side = lip.right();
    // Both the position and the aim point derive from the lip's own axes, so the view follows the
    // lip if the road is built elsewhere or turned another way. Only the height uses the world's
    // up.
    object.transform().SetPosition(lip.position() + side * kCameraSide + engine::Vector3::up() * kCameraUp +
                                   ahead * kCameraAhead);
    const engine::Vector3 look = lip.position() + ahead * kLookAhead - engine::Vector3::up() * kLookDown;
    object.transform().SetRotation(engine::Quaternion::LookRotation(look - object.transform().position()));
    auto* camera = object.AddComponent<engine::Camera>();
    // Starts disabled; the show and close listeners added in CreateJumpEventMenu control it from
    // then on.
    camera->SetEnabled(false);
    return *camera;
}

// A thin bar across the road where the personal best landed.
engine::GameObject& PersonalBestLine(float roadWidth) {
    engine::GameObject& line = engine::GameObject::Create("PersonalBestLine");
    // The box is as wide as the road, 0.05 high and 0.2 along it, so it lies across the road as a
    // flat strip.
    line.AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::PrimitiveMesh::Box({roadWidth, 0.05f, 0.2f}));
    line.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Material::Create("Standard", "JumpEventPersonalBestLine"));
    // Hidden from the start, as there is no landing spot to mark yet. JumpEventPersonalBest
    // receives the handle to it.
    line.SetActive(false);
    return line;
}

// Builds the reward box in the panel's top-right corner, 40 units in from both edges, with three
// card counters along its bottom edge.
JumpEventReward& TopReward(engine::Transform& panel, std::shared_ptr<const NamedSpritesSO> icons) {
    engine::RectTransform& rect =
        PinAt(engine::ui::CreateRect("TopReward", panel, {240.0f, 240.0f}), {1.0f, 1.0f}, {-40.0f, -40.0f});
    auto* reward = rect.gameObject().AddComponent<JumpEventReward>();
    reward->boxSpritesSO = std::move(icons);
    reward->boxIcon = HandleOf(engine::ui::CreateImage("BoxIcon", rect, {160.0f, 160.0f}));
    // One slot a rarity above stock.
    const char* slots[] = {"Common", "Rare", "Epic"};
    // The slots are centred at -80, 0 and 80. Each is 70 wide, which leaves gaps of 10 and spans
    // 230 of the 240 available. A fourth slot would not fit without a wider rect or a smaller
    // step.
    float x = -80.0f;
    for (const char* slot : slots) {
        engine::RectTransform& at =
            PinAt(engine::ui::CreateRect(slot, rect, {70.0f, 50.0f}), {0.5f, 0.0f}, {x, 0.0f});
        x += 80.0f;
        // The two lists are filled in step: the same index gives a slot's object and the count
        // text inside it. Keep the pushes paired and in rarity order.
        reward->cardsGuaranteedObjects.push_back(HandleOf(at.gameObject()));
        reward->cardsGuaranteed.push_back(
            HandleOf(KitText("Count", at, {70.0f, 50.0f}, kTextSize, engine::TextAnchor::MiddleCenter)));
    }
    return *reward;
}

EventLongestJumpController& Controller() {
    // Reuses the controller that the difficulty list's canvas carries, so both screens work on the
    // same one. A controller created below gets only the map data, without the title, button and
    // list handles that the door sets.
    if (auto* existing = engine::FindObjectOfType<EventLongestJumpController>(true)) return *existing;
    auto* controller =
        engine::GameObject::Create("EventLongestJumpController").AddComponent<EventLongestJumpController>();
    controller->mapsData = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    return *controller;
}

}  // namespace

EventLongestJumpMenu& CreateJumpEventMenu() {
    auto tuning = AssetLoader::Load<JumpEventSO>("Tuning/JumpEvent");
    // The road may be absent. Everything that depends on it is built in the last block, so the
    // rest of the menu is still made without one.
    const JumpEventRoad course = BuildJumpEventRoad();

    engine::Canvas& canvas = engine::ui::CreateCanvas("JumpEventMenu", kJumpEventMenuOrder);
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    auto* screen = canvas.gameObject().AddComponent<MenuBase>();
    screen->isFullScreenMenu = true;
    engine::RectTransform& panel = engine::ui::CreateStretched("Panel", canvas.transform());
    screen->panel = HandleOf(panel.gameObject());
    engine::RectTransform& canvasRect = RectOf(canvas);

    engine::GameObject& menuObject = engine::GameObject::Create("EventLongestJumpMenu");
    // Deactivated before the component is added, so the menu is never active with only part of its
    // handles set. The matching activation is the last step before the return.
    menuObject.SetActive(false);
    auto* menu = menuObject.AddComponent<EventLongestJumpMenu>();
    menu->menuBase = HandleOf(*screen);
    EventLongestJumpController& controller = Controller();
    menu->mainController = HandleOf(controller);
    // The link goes both ways: the menu knows its controller, and the controller gets the screen
    // it opens. On a reused controller this replaces the handle it held before.
    controller.eventMenu = HandleOf(*screen);
    menu->eventPreset = AssetLoader::Load<PartsPresetSO>("Tuning/PartsPreset");
    // One icon table serves both the top reward and the crate labels, each holding its own shared
    // pointer to it.
    const auto icons = AssetLoader::Load<NamedSpritesSO>("Tuning/NamedSprites");

    menu->difficultyText = HandleOf(Label("DifficultyText", panel));
    // The label sits on the text's own object, so pinning the label's rect moves the text itself.
    PinAt(RectOf(*menu->difficultyText), {0.5f, 1.0f}, {0.0f, -30.0f});
    menu->topReward = HandleOf(TopReward(panel, icons));
    engine::RectTransform& crateRewards = engine::ui::CreateStretched("CrateRewards", panel);
    menu->crateRewardsContent = HandleOf(crateRewards);
    menu->crateRewardTemplate = CrateRewardTemplate(canvasRect, icons);

    menu->freeAttemptText = HandleOf(Label("AttemptsText", panel));
    PinAt(RectOf(*menu->freeAttemptText), {0.5f, 0.0f}, {0.0f, 140.0f});
    engine::Button& enter = Button("EnterButton", panel, {0.0f, 30.0f}, TextId("jump_event_enter"));
    // These two get no caption from Button(), because the menu needs handles to their labels,
    // which are added just below. At 360 wide and 200 either side of the centre they span -380 to
    // -20 and 20 to 380, leaving a gap of 40.
    engine::Button& buyOne = Button("BuyOneButton", panel, {-200.0f, 30.0f});
    engine::Button& buyFew = Button("BuyFewButton", panel, {200.0f, 30.0f});
    engine::Button& bike = Button("EventBikeButton", panel, {-600.0f, 30.0f}, TextId("jump_event_bike"));
    menu->buyOneAttemptText = HandleOf(Label("Caption", buyOne.transform()));
    menu->buyFewAttemptsText = HandleOf(Label("Caption", buyFew.transform()));
    menu->buttonEnterEvent = HandleOf(enter);
    menu->buttonBuyOne = HandleOf(buyOne);
    menu->buttonBuyFew = HandleOf(buyFew);
    menu->buttonShowEventbike = HandleOf(bike);
    engine::Handle<EventLongestJumpMenu> self(menu);
    // Each listener captures a handle and looks the menu up when clicked, so a click after the
    // menu is destroyed has no effect.
    enter.onClick.AddPersistentListener(*menu, "ButtonClickEnter", [self] {
        if (auto* m = self.Get()) m->ButtonClickEnter();
    });
    buyOne.onClick.AddPersistentListener(*menu, "ButtonClickBuyOne", [self] {
        if (auto* m = self.Get()) m->ButtonClickBuyOne();
    });
    buyFew.onClick.AddPersistentListener(*menu, "ButtonClickBuyFew", [self] {
        if (auto* m = self.Get()) m->ButtonClickBuyFew();
    });
    bike.onClick.AddPersistentListener(*menu, "ButtonClickShowEventBike", [self] {
        if (auto* m = self.Get()) m->ButtonClickShowEventBike();
    });

    // Back to the difficulty list.
    engine::Button& close = Button("CloseButton", panel, {600.0f, 30.0f});
    engine::Handle<MenuBase> shown(screen);
    close.onClick.AddPersistentListener(*screen, "Hide", [shown] {
        if (auto* s = shown.Get()) s->Hide();
    });

    // The event bike's stats, down the left side.
    float y = -140.0f;
    // The bars are pinned to the top-left corner at y = -140, -190, -240, -290 and -340. With a
    // height of 24 and a step of 50, 26 units stay free between them. The order in this list is
    // both the order on screen and the order in `statBars`.
    for (StatisticsTypes type :
         {StatisticsTypes::acceleration, StatisticsTypes::maxSpeed, StatisticsTypes::brakes,
          StatisticsTypes::steering, StatisticsTypes::weight}) {
        engine::Image& fill = engine::ui::CreateImage("StatBar", panel, {300.0f, 24.0f});
        PinAt(RectOf(fill), {0.0f, 1.0f}, {40.0f, y});
        y -= 50.0f;
        // Filled from one side, the image can show a value by its fill amount while its rect, and
        // the value text parented to it, keep their size.
        fill.SetType(engine::Image::Type::Filled);
        fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
        auto* bar = fill.gameObject().AddComponent<StatBar>();
        bar->statisticsType = type;
        bar->progressBar = HandleOf(fill);
        bar->valueText = HandleOf(
            KitText("Value", fill.transform(), {120.0f, 40.0f}, kTextSize, engine::TextAnchor::MiddleRight));
        menu->statBars.push_back(HandleOf(*bar));
    }

    // Made even without a road, but only the road block below hands it to a component. It starts
    // inactive, so the panel shows no empty label.
    engine::RectTransform& bestRect = engine::ui::CreateRect("PersonalBestUi", panel, {420.0f, 60.0f});
    auto* bestUi = bestRect.gameObject().AddComponent<JumpEventPersonalBestUI>();
    bestUi->text = HandleOf(Label("Text", bestRect));
    bestUi->canvas = HandleOf(canvasRect);
    bestRect.gameObject().SetActive(false);

    // `course.lip` and `course.geometry` are dereferenced only inside this check. Without a road
    // the menu's marks and personal best handles stay unset, so code using them has to allow for
    // that.
    if (course.road) {
        engine::Camera& camera = MenuCamera(*course.lip);
        JumpEventRewardsMarks& marks = CreateJumpEventMarks(course, tuning, &camera);
        menu->marksController = HandleOf(marks);
        auto* best =
            engine::GameObject::Create("JumpEventPersonalBest").AddComponent<JumpEventPersonalBest>();
        best->personalBestUi = HandleOf(*bestUi);
        best->jumpEventRewardsMarks = HandleOf(marks);
        best->personalBestLine = HandleOf(PersonalBestLine(course.geometry->roadWidth));
        best->startJumpPlace = HandleOf(*course.lip);
        // Copied from the marks so that both use the same ground layer; the marks must therefore
        // be created first.
        best->groundLayer = marks.groundLayer;
        best->cam = HandleOf(camera);
        menu->personalBestLineController = HandleOf(*best);
        // The background is drawn only while the menu shows.
        engine::Handle<engine::Camera> cameraHandle(&camera);
        // The camera is passed as the listener's owner and also captured as a handle, which is
        // checked before each use. The show and close listeners form a pair: without the second,
        // the camera would go on rendering after the menu closes.
        screen->actionOnShow.AddListener(camera, [cameraHandle] {
            if (auto* c = cameraHandle.Get()) c->SetEnabled(true);
        });
        screen->actionOnClose.AddListener(camera, [cameraHandle] {
            if (auto* c = cameraHandle.Get()) c->SetEnabled(false);
        });
    }
    // Activate only now, with the handles, stat bars and any road parts in place. New wiring for
    // the menu belongs above this line.
    menuObject.SetActive(true);
    return *menu;
}

}  // namespace content
