#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/GameServer.h"
#include "tests/sdk/LocalBackendRig.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

struct Outcome {
    bool faulted = false;
    std::string text;
};

// A local backend answered by a game server on a fresh data folder.
class GameServerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
    void TearDown() override {
        rig.reset();
        gameServer.reset();
        EngineTest::TearDown();
    }
    // A backend on the current engine answered by a server on `folder`.
    void Start(std::optional<std::uint32_t> seed = 42u) {
        rig = std::make_unique<LocalBackendRig>(engine(), clientIsDefault);
        std::string error;
        gameServer = server::GameServer::Open(folder.path(), seed, error);
        ASSERT_TRUE(gameServer) << error;
        gameServer->Install(*rig->backend);
    }
    // The engine and the server start again on the same data folder.
    void Reopen() {
        rig.reset();
        gameServer.reset();
        Restart();
        Start(std::nullopt);
    }
    Outcome Call(const std::string& name, std::optional<std::string> payload) {
        auto task = rig->client->GetHttpsCallable(name).CallAsync(std::move(payload));
        // Some answers take a moment of real time (the duel's result calls).
        for (int frame = 0; frame < kAnswerFrames && !task.IsCompleted(); ++frame) {
            Step();
            rig->workers->RunAll();
        }
        EXPECT_TRUE(task.IsCompleted());
        if (task.IsFaulted()) return {true, task.Error()};
        return {false, task.Result().data.value_or("")};
    }
    // Frames a call may take to be answered: a second at 60 frames a second.
    static constexpr int kAnswerFrames = 60;

    static std::string Request(int championshipId, int mapId) {
        return R"({"championshipId":)" + std::to_string(championshipId) + R"(,"mapId":)" +
               std::to_string(mapId) +
               R"(,"abTestId":0,"botsVersion":0,"overrideSlowerRide":0,"mapsBackendVersion":0,)"
               R"("leagueChance":{"lower":0,"higher":0}})";
    }
    void SetSoft(float soft) {
        PrefsData profile = *gameServer->Profile();
        profile.soft = soft;
        std::string error;
        ASSERT_TRUE(gameServer->PutProfile(profile, error)) << error;
    }
    static nlohmann::json Json(const Outcome& o) { return nlohmann::json::parse(o.text, nullptr, false); }

    // Whether the game's own functions client (FbFunctions) talks to this backend too.
    bool clientIsDefault = false;
    TempDir folder;
    std::unique_ptr<LocalBackendRig> rig;
    std::shared_ptr<server::GameServer> gameServer;
};

}  // namespace testing_support
