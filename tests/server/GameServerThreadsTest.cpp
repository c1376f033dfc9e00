#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/GameServer.h"
#include "tests/support/EngineTest.h"

namespace {

using server::GameServer;

// The sign-in's call reaches the server from the thread its sign-in completed on, while
// the main thread may be sending other calls: each call stays one whole transaction.
TEST(GameServerThreads, SignInsFromAWorkerAndEntriesFromTheMainThreadEachApplyWhole) {
    testing_support::TempDir folder;
    std::string error;
    std::shared_ptr<GameServer> gameServer = GameServer::Open(folder.path(), 1u, error);
    ASSERT_TRUE(gameServer) << error;
    const std::string entry =
        R"({"championshipId":1,"mapId":0,"abTestId":0,"botsVersion":0,)"
        R"("overrideSlowerRide":0,"mapsBackendVersion":0,"leagueChance":{"lower":0,"higher":0}})";

    int signInFaults = 0;
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            if (gameServer->Login().kind != sdk::backend::LocalAnswer::Kind::Reply) ++signInFaults;
        }
    });
    int entered = 0;
    for (int i = 0; i < 3; ++i) {
        auto reply = nlohmann::json::parse(gameServer->TryEnterChampionship(entry).text, nullptr, false);
        if (reply.is_object() && reply["canEnter"] == true) ++entered;
    }
    worker.join();

    EXPECT_EQ(signInFaults, 0);
    EXPECT_EQ(entered, 3);
    EXPECT_FLOAT_EQ(gameServer->Profile()->soft, 200.0f);
}

}  // namespace
