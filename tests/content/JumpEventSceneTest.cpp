/*
 * Loads the jump event's scene and checks it from its parts up to a whole ride: course, triggers,
 * camera, screens, touch input, jump and landing, tutorial and map tables. The fixture registers
 * the prefabs and the scene but leaves loading to the tests, since the ride tests first have to
 * set the static difficulty state. Those tests then run the engine until a flag on the ride
 * controller or the tap bar changes. The map test reads configuration and tables and loads no
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/maps/MapLibrary.h"
#include "content/prefabs/BikePrefab.h"
#include "content/scenes/JumpEventRideScreen.h"
#include "content/scenes/JumpEventScene.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/BeforeMatchCountdownPopup.h"
#include "game/duel/ChampionshipTables.h"
#include "game/duel/jumpevent/ClickQteBar.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/EventTutorialPopup.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/duel/jumpevent/JumpInAirTrigger.h"
#include "game/duel/jumpevent/JumpRampTrigger.h"
#include "game/duel/jumpevent/SweetSpotBar.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "game/ride/track/GameFinishedCollision.h"
#include "game/ride/track/TriggerJumpPlace.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StockProfile.h"

namespace {

// The map table and the default difficulties have to agree on this id, and no championship may use
// it; the map test checks all three.
constexpr int kEventMap = 6;

class JumpEventScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QEL::Firebase::Prefs::data = testing_support::StockProfile();
        content::RegisterPrefabs();
        content::RegisterJumpEventScene();
    }
    // Call it after the static state is set, because the scene starts in the step that follows
    // loading. A failed name check returns from this helper only, as a fatal assertion leaves just
    // the function it stands in.
    void Load() {
        engine::SceneManager::LoadScene(content::kJumpEventScene);
        Step(1);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), content::kJumpEventScene);
    }
};

TEST_F(JumpEventScene, HoldsTheCourseItsTriggersAndTheNamedObjectsOfTheRide) {
    Load();
    // The course, and no finish line and none of the duel maps' jump triggers.
    EXPECT_NE(engine::GameObject::Find("Road"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Spline"), nullptr);
    // Absence is checked by static instance, tag, name and component type, so a leftover under
    // another name is still caught.
    EXPECT_FALSE(GameFinishedCollision::instance);
    EXPECT_EQ(engine::GameObject::FindWithTag("FinishGameCollider"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("JumpTrigger_0"), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<TriggerJumpPlace>(), nullptr);

    // The road wears the event material, the one the tuning names.
    auto roadMat = engine::Material::Find(content::kJumpEventRoadMat);
    ASSERT_TRUE(roadMat);
    engine::GameObject* road = engine::GameObject::Find("Road");
    // Compares the shared material object and not its name, so a separate copy with the same name
    // would fail.
    EXPECT_EQ(road->GetComponent<engine::MeshRenderer>()->sharedMaterial(), roadMat);
    EXPECT_EQ(AssetLoader::Load<JumpEventSO>("Tuning/JumpEvent")->roadMat, content::kJumpEventRoadMat);

    // The lip: the ramp trigger ends there, and the in-air trigger is armed by it.
    engine::GameObject* lip = engine::GameObject::Find("StartJumpPos");
    ASSERT_NE(lip, nullptr);
    EXPECT_NE(engine::GameObject::Find("CameraLandPosTarget"), nullptr);
    engine::GameObject* rampObject = engine::GameObject::Find("RampTrigger");
    ASSERT_NE(rampObject, nullptr);
    auto* ramp = rampObject->GetComponent<JumpRampTrigger>();
    ASSERT_NE(ramp, nullptr);
    EXPECT_TRUE(rampObject->GetComponent<engine::BoxCollider>()->isTrigger());
    // The distance runs between the two objects' positions and not to the trigger's edge, hence
    // the margin of 2 units.
    EXPECT_LT(engine::Vector3::Distance(rampObject->transform().position(), lip->transform().position()),
              2.0f);
    auto* inAir = engine::FindObjectOfType<JumpInAirTrigger>();
    ASSERT_NE(inAir, nullptr);
    // It has to be this very ramp trigger, since the arming goes through this reference.
    EXPECT_EQ(inAir->ramp.Get(), ramp);
    EXPECT_FLOAT_EQ(inAir->triggerHeight, content::kInAirTriggerHeight);

    // The marks measure from the lip along the event road.
    auto* marks = engine::FindObjectOfType<JumpEventRewardsMarks>();
    ASSERT_NE(marks, nullptr);
    // The marks hold the lip's transform itself and not a copy of its position.
    EXPECT_EQ(marks->startJumpPlace.Get(), &lip->transform());
    EXPECT_EQ(marks->roadRenderer->sharedMaterial(), roadMat);
    EXPECT_TRUE(marks->mark.has_value());
    EXPECT_TRUE(marks->jumpEventSO);

    // The event camera with its triggers and its clips by name.
    engine::GameObject* camera = engine::GameObject::Find("JumpEventCamera");
    ASSERT_NE(camera, nullptr);
    auto* animator = camera->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->runtimeAnimatorController());
    // Comparing whole vectors covers the order too: a fourth trigger, a missing one or a swapped
    // pair fails.
    std::vector<std::string> triggers;
    for (const auto& p : animator->runtimeAnimatorController()->parameters) triggers.push_back(p.name);
    EXPECT_EQ(triggers, (std::vector<std::string>{"jumpEventStart", "qteHide", "playerLanded"}));
    for (const char* clip :
         {content::kEventStartCameraClip, content::kPlayerLandedCameraClip, content::kBoxCollectedClip}) {
        // The lookup alone would accept a clip with nothing in it, so the length has to be above
        // zero as well.
        auto found = engine::AnimationClip::Find(clip);
        ASSERT_TRUE(found) << clip;
        EXPECT_GT(found->length(), 0.0f) << clip;
    }
    EXPECT_NE(engine::FindObjectOfType<BeforeMatchCountdownPopup>(), nullptr);

    // The templates: the bike, the mark with its crate, the rating text.
    for (const char* path : {content::kBikePrefabPath, content::kJumpEventMarkPath,
                             content::kJumpEventMarkCratePath, content::kQteTextTemplate})
        EXPECT_NE(engine::FindPrefabResource(path), nullptr) << path;
}

TEST_F(JumpEventScene, HoldsTheRideScreenAndTheTutorialPopup) {
    Load();
    for (const char* path :
         {"JumpEventRideScreen/Panel/SpeedText", "JumpEventRideScreen/Panel/DistanceText",
          "JumpEventRideScreen/Panel/SweetSpotBar/ProgressBar", "JumpEventRideScreen/Panel/LandQte/QteBar",
          "JumpEventRideScreen/Panel/TapButton", "JumpEventRideScreen/Panel/EventFailVignette",
          "JumpEventTutorialPopup/Panel/CloseButton"})
        EXPECT_NE(engine::FindByPath(path), nullptr) << path;
    // The true argument lets the search find the bars even while they are switched off.
    auto* sweetSpot = engine::FindObjectOfType<SweetSpotBar>(true);
    ASSERT_NE(sweetSpot, nullptr);
    EXPECT_TRUE(sweetSpot->slider && sweetSpot->progressBar && sweetSpot->qteTexts);
    auto* tapBar = engine::FindObjectOfType<ClickQteBar>(true);
    ASSERT_NE(tapBar, nullptr);
    EXPECT_TRUE(tapBar->qteBar && tapBar->bar && tapBar->qteTexts);
    EXPECT_FALSE(engine::FindByPath("JumpEventRideScreen/Panel/EventFailVignette")->activeSelf());

    // The close button hides the tutorial popup.
    auto* tutorial = engine::GameObject::Find("JumpEventTutorialPopup")->GetComponent<MenuBase>();
    // Shown by hand and asserted first, because a popup that was hidden all along would pass the
    // last check without the button doing anything.
    tutorial->ShowMenu();
    Step(1);
    ASSERT_TRUE(tutorial->isActive());
    engine::FindByPath("JumpEventTutorialPopup/Panel/CloseButton")->GetComponent<engine::Button>()->Click();
    Step(1);
    EXPECT_FALSE(tutorial->isActive());
}

// The run-up's slider and the tap bar share the screen with the whole-screen tap button: a
// finger on the slider moves its handle, and one on the screen's middle reaches the button.
TEST_F(JumpEventScene, AFingerOnTheSliderMovesItsHandleAndTheRestOfTheScreenTakesTheTap) {
    Load();
    auto* sweetSpot = engine::FindObjectOfType<SweetSpotBar>(true);
    ASSERT_NE(sweetSpot, nullptr);
    // No ride is running to bring up the bar, so the test switches it on; the step lets the change
    // take effect before the rectangle is read.
    sweetSpot->gameObject().SetActive(true);
    Step(1);
    engine::Slider& slider = *sweetSpot->slider;
    // The cast to a reference throws if the transform is no RectTransform, so the test stops here
    // instead of reading a wrong object.
    auto& rect = dynamic_cast<engine::RectTransform&>(slider.transform());
    const engine::Rect r = rect.screenRect();
    // Presses eight tenths of the way along the bar: one that starts at x = 100 and is 500 wide is
    // pressed at x = 500, and the slider should read 0.8.
    engine::InputSimulator::PointerPress({r.xMin() + r.width * 0.8f, r.center().y});
    engine::InputSimulator::PointerRelease();
    Step(1);
    EXPECT_NEAR(slider.value(), 0.8f, 0.01f);

    int taps = 0;
    auto* tap = engine::FindByPath("JumpEventRideScreen/Panel/TapButton")->GetComponent<engine::Button>();
    tap->onClick.AddListener([&] { ++taps; });
    // The press is given by position and has to find its own target. The slider's bar is still
    // switched on, so this also shows that it leaves the middle of the screen to the button.
    engine::InputSimulator::PointerPress(
        dynamic_cast<engine::RectTransform&>(tap->transform()).screenCenter());
    engine::InputSimulator::PointerRelease();
    Step(1);
    // Exactly one, so a press and release that each counted as a tap would fail too.
    EXPECT_EQ(taps, 1);
}

// The scene's ride from the countdown to the landing: the lip's trigger throws the bike,
// the in-air trigger shows the tap bar while it comes down, a tap saves the landing.
TEST_F(JumpEventScene, ARideOnTheCourseJumpsAtTheLipAndShowsTheTapBarBeforeTouchdown) {
    // The capture starts before the scene loads, so messages from its start are covered by the log
    // checks at the end.
    engine::LogCapture log;
    // The tutorial would otherwise show before the countdown, and nothing in this test closes it.
    EventTutorialPopup::canShowTutorial(false);
    engine::GameObject::Create("MenuController").AddComponent<MenuController>();
    auto config =
        AssetLoader::Load<LongestJumpDifficultiesConfig>("RemoteDefaults/event_longest_jump_difficulties");
    FbRemoteConfig::longestJumpDifficultiesConfig = *config;
    // A click in the difficulty list sets these two together. Here they are set by hand and have
    // to agree: the first entry goes with index 0. Both must be set before Load.
    EventLongestJumpController::currentDifficulty = config->difficulties.front();
    EventLongestJumpController::currentDifficultyId = 0;
    Load();
    auto* ride = engine::FindObjectOfType<EventJumpQteController>();
    ASSERT_NE(ride, nullptr);
    EXPECT_TRUE(ride->menu && ride->marksController && ride->cameraAnim && ride->rideSweetSpotBar &&
                ride->landQte && ride->cameraController && ride->tutorialMenu && ride->speedText &&
                ride->distanceText && ride->eventFailVignette && ride->startJumpPos &&
                ride->cameraLandPosTarget);
    ClickQteBar& tapBar = *ride->landQte;
    auto* inAir = engine::FindObjectOfType<JumpInAirTrigger>();
    // Waits for the state and not for a set time, up to the limit of 60 * 60 = 3600. When the bar
    // takes a tap, both the ramp and the in-air trigger must already have fired, which the next
    // checks confirm.
    ASSERT_TRUE(engine().RunUntil([&] { return tapBar.canUpdate(); }, 60 * 60));
    EXPECT_TRUE(ride->jumpTriggered);
    EXPECT_TRUE(inAir->fired());
    // The test ends here if the bike is already down, because a tap after the touchdown would say
    // nothing about saving the landing.
    ASSERT_FALSE(ride->playerLanded);
    // No step runs between the wait and this call, so the tap falls while the bar still accepts
    // it.
    tapBar.OnButtonClick();
    ASSERT_TRUE(engine().RunUntil([&] { return ride->playerLanded; }, 60 * 20));
    EXPECT_TRUE(ride->landQteClicked);
    // More than 5 units sets a jump apart from a bike that merely rolls over the lip.
    EXPECT_GT(ride->distance, 5.0f);
    EXPECT_FALSE(log.Contains("no landing particles"));
    // Only warnings count here; messages of other levels may name the marks.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "JumpEventRewardsMarks"));
}

// Before each attempt's countdown the tutorial shows, until the player ticks its toggle; the
// choice holds from the next attempt on, and unticking it brings the tutorial back.
TEST_F(JumpEventScene, TheTutorialShowsUntilItsToggleIsTickedAndComesBackOnceUnticked) {
    engine::GameObject::Create("MenuController").AddComponent<MenuController>();
    auto config =
        AssetLoader::Load<LongestJumpDifficultiesConfig>("RemoteDefaults/event_longest_jump_difficulties");
    FbRemoteConfig::longestJumpDifficultiesConfig = *config;
    EventLongestJumpController::currentDifficulty = config->difficulties.front();
    EventLongestJumpController::currentDifficultyId = 0;
    // The lambdas look up their objects on each call, because every attempt loads the scene again
    // and pointers from the attempt before would no longer be valid.
    auto popup = [] { return engine::GameObject::Find("JumpEventTutorialPopup")->GetComponent<MenuBase>(); };
    auto toggle = [] {
        return engine::FindByPath("JumpEventTutorialPopup/Panel/DontShowToggle")
            ->GetComponent<engine::Toggle>();
    };
    auto close = [] {
        engine::FindByPath("JumpEventTutorialPopup/Panel/CloseButton")
            ->GetComponent<engine::Button>()
            ->Click();
    };
    // Rides one attempt up to the end of its countdown; true when the tutorial showed.
    auto rideToTheCountdown = [&](const std::function<void()>& whileShown) {
        // Loading anew makes each call a separate attempt; what carries over from one to the next
        // is the static state, including the tutorial choice under test.
        Load();
        auto* ride = engine::FindObjectOfType<EventJumpQteController>();
        bool shown = false;
        EXPECT_TRUE(engine().RunUntil(
            [&] {
                // The condition is polled many times while the popup stays open, so shown makes
                // whileShown run once, at the first sight of it. Watching for it this way needs no
                // known frame, and an attempt without a tutorial simply leaves shown false.
                if (popup()->isActive() && !shown) {
                    shown = true;
                    whileShown();
                }
                return ride->countdownFinished;
            },
            60 * 30));
        return shown;
    };

    // A fresh install: shown, unticked; ticked and unticked again before it closes.
    EXPECT_TRUE(rideToTheCountdown([&] {
        EXPECT_FALSE(toggle()->isOn());
        ASSERT_TRUE(toggle()->Click().ok);
        // The choice is stored at the click and not when the popup closes.
        EXPECT_FALSE(EventTutorialPopup::canShowTutorial());
        ASSERT_TRUE(toggle()->Click().ok);
        // Two clicks take the toggle from off to on and back to off, so this attempt closes with
        // the tutorial still allowed.
        close();
    }));
    EXPECT_TRUE(EventTutorialPopup::canShowTutorial());
    // Unticked, it comes back; ticked this time.
    EXPECT_TRUE(rideToTheCountdown([&] {
        EXPECT_FALSE(toggle()->isOn());
        ASSERT_TRUE(toggle()->Click().ok);
        close();
    }));
    // From the next attempt on it does not show; its toggle shows the choice.
    EXPECT_FALSE(rideToTheCountdown([] {}));
    // The scene was loaded again after the tick, so this toggle got its state from the stored
    // choice and not from the click itself. It can be read although the popup stayed closed.
    EXPECT_TRUE(toggle()->isOn());
    EXPECT_FALSE(EventTutorialPopup::canShowTutorial());
}

TEST_F(JumpEventScene, MapSixIsTheEventMapAndNoDuelOrRideMap) {
    auto maps = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    const MapData* map = maps->GetMap(kEventMap);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->sceneName, content::kJumpEventScene);
    const auto& rideMaps = content::maps::MapSceneNames();
    // A search that ends at end() found nothing, so the event's scene is not among the ride maps.
    EXPECT_EQ(std::find(rideMaps.begin(), rideMaps.end(), map->sceneName), rideMaps.end());
    for (int id = 0; id < ChampionshipTables::Count(); ++id)
        for (int track : ChampionshipTables::Tracks(id)) EXPECT_NE(track, kEventMap) << "championship " << id;

    auto defaults = engine::Resources::LoadText("RemoteDefaults/event_longest_jump_difficulties");
    ASSERT_TRUE(defaults);
    // Parses the text itself instead of going through the configuration type, so the id is the one
    // written in the resource. A missing key makes at() throw, which fails the test too.
    EXPECT_EQ(nlohmann::json::parse(*defaults).at("map_id"), kEventMap);
}

}  // namespace
