/*
 * Checks that the objects made at boot for a match, the client and its action hub, exist with
 * avatars loaded and outlive a scene change. The test creates them, loads an empty scene and
 * compares the client pointer, so a client rebuilt by the new scene would fail.
 */
#include <gtest/gtest.h>

#include "content/scenes/MatchClientObjects.h"
#include "engine/core/SceneManager.h"
#include "game/core/config/PresentationAssets.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "tests/support/EngineTest.h"

namespace {

class MatchClientObjects : public testing_support::EngineTest {};

TEST_F(MatchClientObjects, TheBootSceneMakesTheClientWithTheShippedAvatarsAndItsHubForTheRun) {
    content::CreateMatchClient();
    NetworkClient* client = NetworkClient::Instance();
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->namedAvatars);
    EXPECT_FALSE(client->namedAvatars->avatars.empty());
    ASSERT_NE(NetworkClientActions::Instance(), nullptr);

    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Other");
    // The load needs frames to take effect, so the instances are compared only after stepping.
    Step(2);
    EXPECT_EQ(NetworkClient::Instance(), client);
    EXPECT_NE(NetworkClientActions::Instance(), nullptr);
}

}  // namespace
