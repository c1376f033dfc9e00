/*
 * Takes a single ride from the main menu to a few frames past the finish. RunRide sets the parts
 * and the control scheme and subscribes to the race's events; EnterRace then presses Play and
 * waits for the race scene, DriveTheCourse puts the driver and the reports into it, and RunRide
 * steps the game until the finish event has set a time. Frame counts into the caller's counter, so
 * these phases share one budget, and using it up or quitting before the finish ends the ride with
 * 3.
 */
#include "app/kordavin/RideMode.h"

#include <charconv>
#include <memory>

#include "app/kordavin/CoursePursuit.h"
#include "app/kordavin/RideCameraReport.h"
#include "app/kordavin/RideDriver.h"
#include "app/kordavin/RideHands.h"
#include "app/kordavin/RideHudReport.h"
#include "app/kordavin/RideJumpReport.h"
#include "app/kordavin/RideParts.h"
#include "app/kordavin/WrongWayReport.h"
#include "content/scenes/MainMenuPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/format/NumberFormat.h"
#include "engine/geometry/Spline.h"
#include "engine/ui/UiFind.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/MainMenuController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/controls/ControlsScheme.h"
#include "game/ride/controls/InputController.h"
#include "game/ride/track/CurrentSpline.h"
#include "game/ride/track/GameController.h"
#include "game/ride/track/GameFinishedCollision.h"

namespace {

constexpr const char* kPlayButton = content::mainmenu::kPlayButton;
// Frames the run goes on after the finish, so that the finish's own reactions are seen.
constexpr int kFramesAfterFinish = 30;

std::string F(float v, int decimals) { return engine::NumberFormat::Fixed(v, decimals); }

// Steps one frame, counting it; false once the frames are used up or the player has quit.
bool Frame(engine::Engine& game, int& frame, int lastFrame) {
    // Checked before the step: with lastFrame 100, the last step taken is the one that brings the
    // counter to 100.
    if (frame >= lastFrame || engine::Application::quitRequested()) return false;
    game.Step();
    ++frame;
    return true;
}

}  // namespace

std::optional<std::string> RideScene(const RunnerMode& mode) {
    int id = -1;
    const std::string& text = mode.map;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text has to be the number: "12" passes, while "", "12a" and " 12" give none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    auto maps = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    const MapData* map = maps->GetMap(id);
    if (!map || !engine::SceneManager::IsRegistered(map->sceneName)) return std::nullopt;
    return map->sceneName;
}

InputController* EnterRace(engine::Engine& game, const std::string& scene, int& frame, int lastFrame,
                           const std::function<void(const std::string&)>& say) {
    // Chosen before the first frame in which the Play button can be pressed.
    MainMenuController::mapToLoad = scene;
    // Pressed as soon as a player could (once the loading canvas is gone).
    auto& presses = game.GetSystem<engine::ScriptedPresses>();
    presses.Add(kPlayButton);
    while (!presses.done()) {
        if (!Frame(game, frame, lastFrame)) {
            say("could not press the Play button: " + presses.lastFailure());
            return nullptr;
        }
    }

    // The race scene over the course, with its bike and controls.
    InputController* controls = nullptr;
    // The controls are looked up last, once the bike and the course exist, and the loop ends only
    // when that lookup has found them, so the pointer returned below is not null.
    while (!(PlayerController::Instance && CurrentSpline::Instance &&
             (controls = engine::FindObjectOfType<InputController>()))) {
        if (!Frame(game, frame, lastFrame)) {
            say("the ride did not start within the frames");
            return nullptr;
        }
    }
    return controls;
}

RideDriver* DriveTheCourse(InputController& controls, int scheme, bool playerRides,
                           const std::function<void(const std::string&)>& say) {
    // The pursuit and the finish distance are built from the same points, so the metres covered
    // and the metres to the finish are measured on one scale.
    std::vector<engine::Vector3> points = CurrentSpline::Instance->spline->WorldControlPoints();
    auto* driver = engine::GameObject::Create("RideDriver").AddComponent<RideDriver>();
    driver->bike = PlayerController::Instance;
    driver->controls = &controls;
    driver->pursuit = std::make_unique<CoursePursuit>(points);
    if (playerRides)
        say("the player rides: the arrow keys or A/D tilt the bike");
    else
        driver->hands = std::make_unique<RideHands>(scheme);
    driver->say = say;
    // After the bike, so that each physics step it sees that step's pedalling.
    auto* jumps = engine::GameObject::Create("RideJumpReport").AddComponent<RideJumpReport>();
    jumps->bike = PlayerController::Instance;
    jumps->say = say;
    engine::GameObject::Create("RideCameraReport").AddComponent<RideCameraReport>()->say = say;
    engine::GameObject::Create("RideHudReport").AddComponent<RideHudReport>()->say = say;
    if (const GameFinishedCollision* line = GameFinishedCollision::instance.Get()) {
        // The finish is placed at the control point nearest the finish object, so its distance is
        // only as fine as the spacing of the points. Without a finish object finishAlong stays 0.
        int nearest =
            NearestControlPoint(points, line->transform().position(), 0, static_cast<int>(points.size()) - 1);
        driver->finishAlong = AlongPoints(points, nearest);
    }
    return driver;
}

int RunRide(engine::Engine& game, const RunnerMode& mode, const std::string& scene, int& frame, int lastFrame,
            const std::function<void(const std::string&)>& say, const RideHooks& hooks) {
    // Any word other than "best" passes false.
    EquipParts(mode.parts == "best");
    // A negative number leaves the configured scheme as it is.
    if (mode.controls >= 0) FbRemoteConfig::controlsConfig.controls_id = mode.controls;
    // Read after the override above, so that the hands work the scheme that is in force for this
    // ride.
    const int scheme = static_cast<int>(ControlsInForce());
    say("ride on " + scene + " with the " + mode.parts + " parts, control scheme " + std::to_string(scheme));

    bool started = false;
    std::optional<float> finished;
    // Subscribed before EnterRace, because events can already come in the frames it steps. The
    // handlers refer to locals of this function, so the subscriptions are kept as locals too,
    // declared after the values they write.
    auto state = NetworkClientActions::OnGameStateChanged().Subscribe([&](GameState s) {
        if (s == GameState::GameStarted && !started) {
            started = true;
            say("race started");
        }
    });
    auto count = NetworkClientActions::OnUpdateGameStartTimer().Subscribe(
        [&](int n) { say("count " + std::to_string(n)); });
    auto finish = GameController::OnGameFinished.Subscribe([&](float time) {
        // The first time is kept, so a second finish event cannot change the result.
        if (!finished) finished = time;
    });
    auto wrongWay = ReportWrongWay(say);

    InputController* controls = EnterRace(game, scene, frame, lastFrame, say);
    if (!controls) return 3;
    // EnterRace returns controls only once the bike exists, so Instance can be dereferenced from
    // here on.
    say(BikeRarities(*PlayerController::Instance));
    if (hooks.bikeReady) hooks.bikeReady(*PlayerController::Instance);
    RideDriver* driver = DriveTheCourse(*controls, scheme, mode.playerRides, say);

    // The handler above sets this while Frame steps the game, so the loop ends after the step in
    // which the finish was announced.
    while (!finished) {
        if (!Frame(game, frame, lastFrame)) {
            // Done on both ways out of the loop, so that the simulated finger or tilt does not
            // outlast the ride.
            if (driver->hands) driver->hands->Release();
            say("no finish within the frames: " + F(driver->along(), 0) + "/" + F(driver->finishAlong, 0) +
                " m at t " + F(GameController::gameTime, 1) + " s, " + std::to_string(driver->respawns()) +
                " respawns");
            return 3;
        }
    }
    if (driver->hands) driver->hands->Release();
    say("finished in " + F(*finished, 2) + " s, top " + F(driver->topSpeed(), 1) + " km/h, " +
        std::to_string(driver->respawns()) + (driver->respawns() == 1 ? " respawn" : " respawns"));
    // Running out of frames or quitting here only cuts the wait short: the ride has its time, so
    // the result is still 0.
    for (int i = 0; i < kFramesAfterFinish; ++i)
        if (!Frame(game, frame, lastFrame)) break;
    return 0;
}
