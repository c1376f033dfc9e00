#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/RideLayers.h"
#include "content/scenes/CourseMesh.h"
#include "content/scenes/MatchClientObjects.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/loader/Loader.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerData.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/StockProfile.h"

namespace duel_flow_test {

// The test map: a level road and two start positions 2.4 m apart.
inline constexpr const char* kMapScene = "DuelTestMap";
inline constexpr float kStartX[2] = {-1.2f, 1.2f};

// What a duel shows on the way: the states, the ticks with their frames, the scenes.
struct DuelLog {
    std::vector<GameState> states;
    std::vector<std::int64_t> stateFrames;
    std::vector<int> ticks;
    std::vector<std::string> scenes;
    engine::SubscriptionBag subscriptions;

    void Listen() {
        subscriptions += NetworkClientActions::OnGameStateChanged().Subscribe([this](GameState s) {
            states.push_back(s);
            stateFrames.push_back(engine::Time::frameCount());
        });
        subscriptions +=
            NetworkClientActions::OnUpdateGameStartTimer().Subscribe([this](int i) { ticks.push_back(i); });
        subscriptions += engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene scene,
                                                                              engine::LoadSceneMode mode) {
            scenes.push_back(scene.name() + (mode == engine::LoadSceneMode::Additive ? " (additive)" : ""));
        });
    }
    int Count(GameState s) const {
        int n = 0;
        for (GameState x : states) n += x == s ? 1 : 0;
        return n;
    }
};

// A duel on the test clock with the local backend: a boot scene holding the loader (its
// scene loading only) and the match objects as the game's boot scene makes them, the
// duel's map and race scenes as light stand-ins, the player signed in as "me".
class DuelFlowTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        content::NameRideLayers();
        QEL::Ads::AgeTagConfig age;
        age.SystemEnabled = false;
        QEL::Ads::AgeTagManager::SetConfig(age, QEL::Ads::AgeTagManager::Source::BuiltIn);
        QEL::Firebase::Prefs::Set("ClientID", std::string("me"));
        QEL::Firebase::Prefs::Set("playerName", std::string("Me"));
        auto profile = testing_support::StockProfile();
        profile->mvpTutorialCompleted = true;
        profile->divisionRoom = 3;
        QEL::Firebase::Prefs::data = profile;
        Boosters(false);

        engine::SceneManager::RegisterScene("Loader_Online", [](engine::Scene&) {
            auto* loader = engine::GameObject::Create("Loader").AddComponent<Loader>();
            // Only its scene loading: the start-up is not under test.
            loader->SetEnabled(false);
            content::CreateMatchClient();
        });
        engine::SceneManager::RegisterScene(kMapScene, [](engine::Scene&) {
            engine::GameObject& road = engine::GameObject::Create("Road");
            road.SetLayer(content::layers::Road);
            road.AddComponent<engine::MeshCollider>()->SetSharedMesh(
                content::ProfileStrip(-200.0f, 200.0f, {{-200.0f, 0.0f}, {200.0f, 0.0f}}, 10.0f));
        });
        engine::SceneManager::RegisterScene("Track", [](engine::Scene&) {
            // The race overlay's two rider cards, which the spawns hand their bikes.
            engine::GameObject& root = engine::GameObject::Create("TrackRoot");
            auto* indicators = root.AddComponent<PlayersIndicatorsController>();
            indicators->playerIndicator =
                engine::GameObject::Create("PlayerCard").AddComponent<InGamePlayerIndicator>();
            indicators->opponentIndicator =
                engine::GameObject::Create("OpponentCard").AddComponent<InGamePlayerIndicator>();
        });
        engine::SceneManager::RegisterScene("MainMenu",
                                            [](engine::Scene&) { engine::GameObject::Create("MenuRoot"); });
        engine::SceneManager::LoadScene("Loader_Online");
        // The scene loads at the frame's end; its objects start in the next.
        Step(2);
        ASSERT_NE(Loader::Instance(), nullptr);
        ASSERT_TRUE(OnlineGameController::Instance);

        auto maps = std::make_shared<MapDataSO>();
        MapData map;
        map.mapId = 0;
        map.sceneName = kMapScene;
        map.playerStartPositions = {{kStartX[0], 1.0f, 0.0f}, {kStartX[1], 1.0f, 0.0f}};
        maps->maps.push_back(map);
        controller().mapsData = maps;
        log.Listen();
    }
    void TearDown() override {
        log.subscriptions.Clear();
        BackendTest::TearDown();
    }

    OnlineGameController& controller() { return *OnlineGameController::Instance; }
    sdk::backend::LocalBackend& backend() { return *rig->backend; }

    // Boosters switched on remotely, with the countdown from accepting.
    static void Boosters(bool on, int fullCountdown = 10) {
        auto boosters = std::make_shared<BoostersData>();
        boosters->boosters_active = on;
        FbRemoteConfig::boostersConfig = boosters;
        if (auto globals = Content::globalVariables()) globals->duelFullCountdown = fullCountdown;
    }

    // One frame with the backend's worker run first, so that replies arrive as in the game.
    void Frame() {
        rig->workers->RunAll();
        Step();
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) Frame();
    }
    // Frames until `done`, at most `seconds` of them; whether it came.
    bool Until(const std::function<bool()>& done, double seconds = 10.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) Frame();
        return done();
    }
    bool UntilState(GameState s, double seconds = 10.0) {
        return Until([s] { return NetworkClient::gameState == s; }, seconds);
    }

    // A recording of map 0 starting on `spawnPoint`, with a few poses along the road.
    static BotRecordingData Recording(int spawnPoint, std::vector<int> parts = {},
                                      std::vector<int> levels = {}) {
        BotRecordingData ride(0, 1, 300);
        ride.spawnPoint = spawnPoint;
        ride.botId = 57;
        ride.currentParts = std::move(parts);
        ride.partsLevels = std::move(levels);
        PlayerInputData input;
        input.v = 0.9f;
        ride.inputData.push_back(PlayerInputDataTime(input, 0.0f));
        for (int i = 0; i < 50; ++i) {
            PlayerPosAndRot pose;
            pose.d = {"1.2", "1", std::to_string(i), "0", "0", "0", "1"};
            ride.AddPlayerPos(pose);
        }
        return ride;
    }

    // The screens' part of the road: the championship chosen, the match joined, the
    // opponent's recording given (none for -1), the match accepted.
    void JoinAndAccept(int recordingStart = 0) {
        controller().SetChampionshipId(1, 0);
        NetworkClientActions::OnJoinGame(1, 0);
        if (recordingStart >= 0) FbClientActions::OnGetBotInfoSuccess.Raise(Recording(recordingStart));
        NetworkClientActions::OnAcceptGame(Player("me", "Me", 0));
    }
    // The whole road to the countdown with the recording starting on `recordingStart`.
    void ToCountdown(int recordingStart = 0) {
        JoinAndAccept(recordingStart);
        ASSERT_TRUE(UntilState(GameState::BeforeStartCountdown));
    }

    NetworkIdentity* Bike(const std::string& id) {
        auto it = controller().networkPlayers.find(id);
        return it == controller().networkPlayers.end() ? nullptr : it->second.Get();
    }
    static std::size_t BikesInTheWorld() { return engine::FindObjectsOfType<NetworkIdentity>(true).size(); }

    // The finish line's contact with `bike`.
    static void CrossFinish(NetworkIdentity& bike) {
        engine::GameObject& line = engine::GameObject::Create("Finish");
        line.SetTag("FinishGameCollider");
        auto* box = line.AddComponent<engine::BoxCollider>();
        bike.OnTriggerEnter(*box);
    }

    DuelLog log;
};

}  // namespace duel_flow_test
