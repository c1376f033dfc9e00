/*
 * Builds the scene for tests of the jump event menu: a level road with a raised lip, a camera, the
 * reward marks, the crate labels, the top reward, the personal best and the menu that ties them
 * together. SetUp works from the world towards the menu, so that each part exists before a handle
 * to it is handed on. The difficulties and the profile go into static stores rather than into the
 * menu's fields. The menu's own object is switched on last, once its fields are filled.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventLongestJumpMenu.h"
#include "game/duel/jumpevent/JumpCrateReward.h"
#include "game/duel/jumpevent/JumpEventMark.h"
#include "game/duel/jumpevent/JumpEventPersonalBest.h"
#include "game/duel/jumpevent/JumpEventPersonalBestUI.h"
#include "game/duel/jumpevent/JumpEventReward.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/localization/LocalizedLabels.h"
#include "tests/game/backend/BackendTestSupport.h"

namespace jump_menu_test {

using Label = QEL::Localization::TMProLocalizedLabel;

// The ground object is put on this layer, and the masks of the marks and the personal best hold
// only this layer. An object on another layer would be outside both masks.
inline constexpr int kGroundLayer = 8;
inline constexpr float kLipHeight = 10.0f;
inline constexpr const char* kEventScene = "TestJumpEventMap";
// Links the config to the scene: the difficulties config names this id, and the controller's map
// list pairs it with kEventScene. If the two ids differed, the event's map would have no entry in
// the list.
inline constexpr int kEventMapId = 6;
inline constexpr float kStartPosY = 200.0f;
inline constexpr float kLabelHeight = 60.0f;

// Makes one difficulty with a box for each name. The two lists are not checked against each other;
// SetUp passes one name per distance, such as 30, 40 and 50 with three crates.
inline LongestJumpDifficulty Difficulty(std::string name, std::vector<std::int32_t> distances,
                                        std::vector<std::string> boxNames) {
    LongestJumpDifficulty d;
    d.difficulty = std::move(name);
    d.distances = std::move(distances);
    for (auto& boxName : boxNames) {
        LootboxData box;
        box.box_name = boxName;
        // Every box gets the same three counts, two above zero and one at zero.
        box.cards_guaranteed = {3, 1, 0};
        d.boxes.push_back(box);
    }
    return d;
}

// A text-kit label showing a text id.
inline Label& MakeLabel(const std::string& name, engine::Transform& parent) {
    engine::Text& text = engine::ui::CreateText(name, parent);
    auto* label = text.gameObject().AddComponent<Label>();
    label->SetDisplay(&text);
    return *label;
}

// T is deduced from the argument, so HandleOf(*lip) gives a handle to a Transform. Taking T& keeps
// an ordinary temporary from being passed, whose handle would point at nothing once the statement
// ends.
template <class T>
engine::Handle<T> HandleOf(T& t) {
    return engine::Handle<T>(&t);
}

// The event menu on a canvas over a level road with its lip 10 m up, as the main menu holds
// it: the marks, the crate labels, the top reward, the personal best and the buttons.
class EventMenuTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The loader adds nothing: the scene is known by name but stays empty.
        engine::SceneManager::RegisterScene(kEventScene, [](engine::Scene&) {});
        FbRemoteConfig::longestJumpDifficultiesConfig.map_id = kEventMapId;
        FbRemoteConfig::longestJumpDifficultiesConfig.difficulties = {
            Difficulty("easy", {30, 40, 50}, {"silver_crate", "gold_crate", "mystery_crate"}),
            Difficulty("medium", {60, 80}, {"gold_crate", "platinum_crate"})};
        // One free attempt, none bought and no crate received; a test that needs another state
        // calls Profile again.
        Profile(1, 0, {});

        engine::GameObject& camObject = engine::GameObject::Create("MenuCamera");
        camObject.transform().SetPosition({30.0f, 20.0f, 20.0f});
        // Looks along the road (+z) and down: 0.4 of drop for 1 forward is about 22 degrees below
        // the horizontal.
        camObject.transform().SetRotation(engine::Quaternion::LookRotation({0.0f, -0.4f, 1.0f}));
        camera = camObject.AddComponent<engine::Camera>();

        roadMat = engine::Material::Create("Standard", "JumpEventRoadMat");
        engine::GameObject& roadObject = engine::GameObject::Create("Road");
        auto* roadRenderer = roadObject.AddComponent<engine::MeshRenderer>();
        // The renderer shares this material with the fixture, so a test can look at the road's
        // material through roadMat.
        roadRenderer->SetSharedMaterial(roadMat);
        engine::GameObject& ground = engine::GameObject::Create("Ground");
        ground.SetLayer(kGroundLayer);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and the lip is exactly
        // kLipHeight above it. Along z it reaches from 50 - 100 = -50 to 50 + 100 = 150, well past
        // the largest configured distance, 80.
        ground.transform().SetPosition({0.0f, -0.5f, 50.0f});
        ground.AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 200.0f});
        engine::GameObject& lipObject = engine::GameObject::Create("StartJumpPlace");
        lipObject.transform().SetPosition({0.0f, kLipHeight, 0.0f});
        lip = &lipObject.transform();

        engine::GameObject& marksObject = engine::GameObject::Create("RewardsMarks");
        marks = marksObject.AddComponent<JumpEventRewardsMarks>();
        marks->jumpEventSO = std::make_shared<JumpEventSO>();
        marks->roadRenderer = engine::Handle<engine::Renderer>(roadRenderer);
        marks->cam = HandleOf(*camera);
        marks->mark = MarkTemplate();
        marks->startJumpPlace = HandleOf(*lip);
        marks->marksParent = HandleOf(engine::GameObject::Create("Marks").transform());
        marks->groundLayer = engine::LayerMask::Of({kGroundLayer});

        sprites = std::make_shared<NamedSpritesSO>();
        // mystery_crate, the last crate of the easy difficulty, has no entry here, so a lookup by
        // that name finds no picture.
        sprites->sprites = {{"silver_crate", "SilverCrateIcon"},
                            {"gold_crate", "GoldCrateIcon"},
                            {"platinum_crate", "PlatinumCrateIcon"}};
        // Each picture is registered under the same name that the list gives, which lets that name
        // lead to a sprite.
        for (const auto& s : sprites->sprites)
            engine::Assets::Register(s.sprite, engine::Sprite::Named(s.sprite));

        engine::Canvas& canvas = engine::ui::CreateCanvas("EventMenu");
        canvasRect = &engine::ui::RectOf(canvas);
        canvas.gameObject().AddComponent<engine::CanvasGroup>();
        screen = canvas.gameObject().AddComponent<MenuBase>();
        engine::Transform& root = canvas.transform();

        engine::GameObject& controllerObject = engine::GameObject::Create("EventLongestJumpController");
        controller = controllerObject.AddComponent<EventLongestJumpController>();
        auto maps = std::make_shared<MapDataSO>();
        MapData map;
        map.mapId = kEventMapId;
        map.sceneName = kEventScene;
        maps->maps = {map};
        controller->mapsData = maps;

        engine::GameObject& menuObject = engine::GameObject::Create("EventLongestJumpMenu");
        // Kept inactive while the fields are filled, so that the menu's hooks first run on a fully
        // wired object when SetActive(true) ends SetUp. Wiring added later belongs before that
        // call.
        menuObject.SetActive(false);
        menu = menuObject.AddComponent<EventLongestJumpMenu>();
        menu->menuBase = HandleOf(*screen);
        menu->mainController = HandleOf(*controller);
        menu->marksController = HandleOf(*marks);
        menu->crateRewardTemplate = LabelTemplate(*canvasRect, sprites);
        menu->crateRewardsContent = HandleOf(engine::ui::CreateStretched("CrateRewards", root));
        menu->difficultyText = HandleOf(MakeLabel("Difficulty", root));
        menu->freeAttemptText = HandleOf(MakeLabel("Attempts", root));
        menu->buyOneAttemptText = HandleOf(MakeLabel("BuyOne", root));
        menu->buyFewAttemptsText = HandleOf(MakeLabel("BuyFew", root));
        menu->buttonEnterEvent = HandleOf(engine::ui::CreateButton("Enter", root));
        menu->buttonBuyOne = HandleOf(engine::ui::CreateButton("BuyOneButton", root));
        menu->buttonBuyFew = HandleOf(engine::ui::CreateButton("BuyFewButton", root));

        engine::GameObject& topObject = engine::ui::CreateRect("TopReward", root).gameObject();
        top = topObject.AddComponent<JumpEventReward>();
        top->boxSpritesSO = sprites;
        top->boxIcon = HandleOf(engine::ui::CreateImage("BoxIcon", topObject.transform()));
        // Both lists are filled in the same pass, so one index means the same slot in each. There
        // are two slots, while the boxes made by Difficulty carry three counts.
        for (const char* slot : {"Rare", "Epic"}) {
            engine::RectTransform& slotRect = engine::ui::CreateRect(slot, topObject.transform());
            top->cardsGuaranteedObjects.push_back(HandleOf(slotRect.gameObject()));
            top->cardsGuaranteed.push_back(HandleOf(engine::ui::CreateText("Count", slotRect)));
        }
        menu->topReward = HandleOf(*top);

        // The personal best has two halves: this one on the canvas with the text and animator, and
        // one in the world with the line, the lip and the camera. The world half holds the canvas
        // half, and the menu is given only the world half.
        engine::RectTransform& bestRect = engine::ui::CreateRect("PersonalBestUi", root);
        bestUi = bestRect.gameObject().AddComponent<JumpEventPersonalBestUI>();
        bestUi->text = HandleOf(MakeLabel("Text", bestRect));
        bestUi->animator = HandleOf(*bestRect.gameObject().AddComponent<engine::Animator>());
        bestUi->canvas = HandleOf(*canvasRect);
        engine::GameObject& bestObject = engine::GameObject::Create("PersonalBest");
        best = bestObject.AddComponent<JumpEventPersonalBest>();
        best->personalBestUi = HandleOf(*bestUi);
        best->jumpEventRewardsMarks = HandleOf(*marks);
        bestLine = &engine::GameObject::Create("PersonalBestLine");
        best->personalBestLine = HandleOf(*bestLine);
        best->startJumpPlace = HandleOf(*lip);
        best->groundLayer = engine::LayerMask::Of({kGroundLayer});
        best->cam = HandleOf(*camera);
        menu->personalBestLineController = HandleOf(*best);
        menuObject.SetActive(true);
    }

    // Starts from ShippedProfile() and overrides just these three fields, then hands the result to
    // Prefs. Call it before the step that should read the new values.
    static void Profile(int free, int bought, std::vector<std::int32_t> received) {
        auto profile = ShippedProfile();
        profile->jumpEventFreeAttempts = free;
        profile->jumpEventBoughtAttempts = bought;
        profile->jumpEventBoxesReceived = std::move(received);
        QEL::Firebase::Prefs::Init(profile);
    }

    static engine::Prefab MarkTemplate() {
        return {"Mark", [](engine::GameObject& root) {
                    auto* mark = root.AddComponent<JumpEventMark>();
                    engine::GameObject& target = engine::GameObject::Create("LineTarget");
                    target.transform().SetParent(&root.transform(), false);
                    // The target is a child of the mark, so it stays 2 above the mark's root
                    // wherever the mark is placed.
                    target.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
                    mark->lineTarget = engine::Handle<engine::Transform>(&target.transform());
                }};
    }

    // A crate label: its content (the picture and the name) and its two lines.
    static engine::Prefab LabelTemplate(engine::RectTransform& canvas,
                                        std::shared_ptr<NamedSpritesSO> sprites) {
        // The builder runs after this function has returned, when a label is made, so it captures
        // a handle and a shared pointer instead of references to the parameters. Its copy of the
        // pointer also keeps the sprite list alive as long as the template exists.
        engine::Handle<engine::RectTransform> canvasHandle(&canvas);
        return {"CrateLabel", [canvasHandle, sprites](engine::GameObject& root) {
                    auto* label = root.AddComponent<JumpCrateReward>();
                    label->mainCanvas = canvasHandle;
                    label->boxIconsSO = sprites;
                    label->startPosY = kStartPosY;
                    label->height = kLabelHeight;
                    // The picture and the name sit under this object, while the two lines are its
                    // siblings. Switching the content off therefore does not by itself hide the
                    // lines.
                    engine::RectTransform& content = engine::ui::CreateRect("Content", root.transform());
                    label->content = HandleOf(content.gameObject());
                    label->crateIcon = HandleOf(engine::ui::CreateImage("Icon", content));
                    label->crateName = HandleOf(MakeLabel("Name", content));
                    engine::RectTransform& horizontal =
                        engine::ui::CreateRect("Horizontal", root.transform());
                    // 30 down is half of kLabelHeight (60 / 2).
                    horizontal.SetAnchoredPosition({0.0f, -30.0f});
                    label->horizontalLine = HandleOf(horizontal);
                    engine::RectTransform& vertical =
                        engine::ui::CreateRect("Vertical", root.transform(), {4.0f, 1.0f});
                    label->verticalLine = HandleOf(vertical);
                }};
    }

    // SetUp fills these so that tests can reach the parts directly. The raw pointers own nothing
    // and are valid only while their objects live; roadMat and sprites share ownership.
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Material> roadMat;
    engine::Transform* lip = nullptr;
    JumpEventRewardsMarks* marks = nullptr;
    std::shared_ptr<NamedSpritesSO> sprites;
    engine::RectTransform* canvasRect = nullptr;
    MenuBase* screen = nullptr;
    EventLongestJumpController* controller = nullptr;
    EventLongestJumpMenu* menu = nullptr;
    JumpEventReward* top = nullptr;
    JumpEventPersonalBestUI* bestUi = nullptr;
    JumpEventPersonalBest* best = nullptr;
    engine::GameObject* bestLine = nullptr;
};

}  // namespace jump_menu_test
