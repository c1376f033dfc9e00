// The server keeps the stored profile in memory and writes every change through to its store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "server/Database.h"
#include "tests/server/ServerTestSupport.h"

namespace {

using testing_support::GameServerTest;

// Each successful purchase adds one to the first booster count and takes 10 hard.
constexpr const char* kBuyFirstBooster = R"({"data":"ENC","boosterId":0,"packId":0})";
constexpr const char* kStoreFailed = "INTERNAL: the game server's store failed";

class ProfileStoreTest : public GameServerTest {
protected:
    // The profile as the store's file holds it.
    std::optional<PrefsData> Stored() {
        auto text = gameServer->database().Get("profile");
        // A missing entry and one that does not deserialize both come back as nullopt, so one
        // check on the result covers both.
        if (!text) return std::nullopt;
        auto profile = engine::JsonMapper::Deserialize<PrefsData>(*text);
        if (!profile) return std::nullopt;
        return profile.take();
    }
    void Exec(const std::string& sql) {
        std::string error;
        ASSERT_TRUE(gameServer->database().Exec(sql, error)) << error;
    }
};

TEST_F(ProfileStoreTest, EveryChangeIsInTheStoreAsSoonAsItIsAnswered) {
    // A fresh player holds 20 hard and one booster of each kind; the first pack is 1 for 10.
    ASSERT_EQ(Call("OnBuyBooster", kBuyFirstBooster).text,
              R"({"boosters":[2,1,1],"hard":10,"boosterUsed":false})");
    std::optional<PrefsData> stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(stored->hard, 10.0f);
    EXPECT_EQ(stored->boostersCount, (std::vector<std::int32_t>{2, 1, 1}));

    // Drops the server with its memory. The next purchase can only reach 3 boosters and 0 hard if
    // the 2 and 10 were read back from the store.
    Reopen();
    EXPECT_EQ(Call("OnBuyBooster", kBuyFirstBooster).text,
              R"({"boosters":[3,1,1],"hard":0,"boosterUsed":false})");
}

TEST_F(ProfileStoreTest, AChangeTheStoreRollsBackIsForgottenInMemoryToo) {
    // The login has to come before the trigger, so that the purchase is the call that meets it.
    ASSERT_FALSE(Call("OnPlayerLoginV3", std::nullopt).faulted);
    // The profile is saved, then the generator's state cannot be: the call's transaction rolls back.
    Exec(
        "CREATE TRIGGER block_draws BEFORE INSERT ON meta WHEN NEW.key = 'randomState' "
        "BEGIN SELECT RAISE(ABORT, 'blocked'); END");
    const testing_support::Outcome refused = Call("OnBuyBooster", kBuyFirstBooster);
    EXPECT_TRUE(refused.faulted);
    EXPECT_EQ(refused.text, kStoreFailed);
    // With the trigger gone the same purchase goes through. It ends at 2 boosters and 10 hard; had
    // the refused one lingered in memory, it would end at 3 and 0.
    Exec("DROP TRIGGER block_draws");

    EXPECT_FLOAT_EQ(gameServer->Profile()->hard, 20.0f);
    EXPECT_EQ(gameServer->Profile()->boostersCount, (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(Call("OnBuyBooster", kBuyFirstBooster).text,
              R"({"boosters":[2,1,1],"hard":10,"boosterUsed":false})");
}

TEST_F(ProfileStoreTest, AStoredProfileThatDoesNotReadFaultsEveryCallAndStaysAsItIs) {
    ASSERT_FALSE(Call("OnPlayerLoginV3", std::nullopt).faulted);
    std::string error;
    // Written past the server, which still holds the good profile in memory; only the reopening
    // below makes it read this cut-off text.
    ASSERT_TRUE(gameServer->database().Put("profile", "{\"soft\":", error)) << error;
    Reopen();
    // The functions share one payload because the expected fault comes from the stored profile,
    // not from the arguments.
    for (const char* function : {"OnPlayerLoginV3", "OnBuyBooster", "OnUseBooster", "OnEnterJumpEvent"}) {
        const testing_support::Outcome outcome = Call(function, kBuyFirstBooster);
        EXPECT_TRUE(outcome.faulted) << function;
        EXPECT_EQ(outcome.text, kStoreFailed) << function;
    }
    // No call may replace the unreadable text with a fresh profile.
    EXPECT_EQ(gameServer->database().Get("profile"), std::optional<std::string>("{\"soft\":"));
}

}  // namespace
