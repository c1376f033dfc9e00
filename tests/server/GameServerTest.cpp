/*
 * Exercises the game server by call name: the login profile, the championship fee, the pool of
 * uploaded rides and the random generator. The server keeps its state in a data folder, so several
 * tests reopen it and expect balances, rides, ride ids and the generator to carry on. A ride
 * request is answered from the newest readable upload for that map, then from older ones, and last
 * from a ride shipped with the resources. Bad input shows up as a fault, while a championship the
 * player can't enter is an ordinary reply.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "sdk/auth/Auth.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "tests/server/ServerTestSupport.h"

namespace {

using server::GameServer;
using testing_support::GameServerTest;
using testing_support::Outcome;

// A recording of `mapId` that the reader takes: the shipped ride, moved.
std::string Ride(int mapId, int championshipId = 0) {
    // Starting from a complete shipped answer gives the copy the fields the reader looks for; the
    // lines below change only what the tests depend on.
    auto ride = nlohmann::json::parse(sdk::backend::ShippedFixtures().at("OnGetBotInfoV5"));
    ride["mapId"] = mapId;
    ride["championshipId"] = championshipId;
    // The id and the part lists are filled in by the server: the serving test below expects a
    // positive id and lists of eight entries in their place.
    ride["botId"] = 0;
    ride["currentParts"] = nlohmann::json::array();
    ride["partsLevels"] = nlohmann::json::array();
    return ride.dump();
}

// ---- the profile

TEST_F(GameServerTest, AFreshStoreServesTheLoginProfileToBothSignInCalls) {
    auto& auth = sdk::auth::Auth::DefaultInstance();
    // The signed-in user lives in a shared default instance, so it has to be set before each call
    // that depends on who is asking.
    auth.SetCurrentUser(sdk::auth::User{"anon-guest", true, "anonymous"});
    const Outcome login = Call("OnPlayerLoginV3", "jump config");
    ASSERT_FALSE(login.faulted);
    EXPECT_EQ(Json(login)["soft"], 500.0);
    EXPECT_EQ(Json(login)["bikeParts"].size(), 8u);
    // The guest secures its account: the provider's new account answers with the guest's profile.
    auth.SetCurrentUser(sdk::auth::User{"pg-secured", false, "playgames"});
    const Outcome secure = Call("OnSecureAccount", "anon-guest");
    // Compares the whole text, so the secured account must get the same profile down to the order
    // of its fields.
    EXPECT_EQ(secure.text, login.text);
}

TEST_F(GameServerTest, TheFeeTakenStaysTakenAcrossEnginesOnOneDataFolder) {
    // Asserted, because the 400 expected later is only meaningful if the fee of 100 was really
    // taken from the 500 at the start.
    ASSERT_EQ(Json(Call("TryEnterChampionshipV2", Request(1, 0)))["canEnter"], true);
    Reopen();
    EXPECT_EQ(Json(Call("OnPlayerLoginV3", std::nullopt))["soft"], 400.0);
}

// ---- the championship entry

struct EntryCase {
    const char* name;
    float softBefore;
    int championshipId;
    bool canEnter;
    // Equals softBefore wherever entry is refused, since a refusal takes nothing.
    float softAfter;
};

class ChampionshipEntry : public GameServerTest, public testing::WithParamInterface<EntryCase> {};

// The reply repeats the requested championship and map whether or not entry is granted; only the
// two flags, the waiting time and the balance depend on the decision.
TEST_P(ChampionshipEntry, TakesTheFeeOrRefusesWithASuccessReply) {
    const EntryCase& c = GetParam();
    SetSoft(c.softBefore);
    const Outcome reply = Call("TryEnterChampionshipV2", Request(c.championshipId, 3));
    ASSERT_FALSE(reply.faulted) << "a refusal is a reply, not a failure";
    const auto result = Json(reply);
    EXPECT_EQ(result["canEnter"], c.canEnter);
    EXPECT_EQ(result["record"], c.canEnter);
    EXPECT_EQ(result["championshipId"], c.championshipId);
    EXPECT_EQ(result["mapId"], 3);
    EXPECT_EQ(result["waitForOpponentTime"], c.canEnter ? 5 : 0);
    EXPECT_FLOAT_EQ(gameServer->Profile()->soft, c.softAfter);
}

// The cases sit on the edges of the rule. Exactly 300 for a fee of 300 is enough and leaves 0,
// while 799 for a fee of 800 is not. Ids 4 and -1 lie just outside the listed 0 to 3 and are
// refused in the same way as a short balance.
INSTANTIATE_TEST_SUITE_P(Fees, ChampionshipEntry,
                         testing::Values(EntryCase{"FreeChampionship", 0.0f, 0, true, 0.0f},
                                         EntryCase{"EnoughForTheFee", 500.0f, 1, true, 400.0f},
                                         EntryCase{"ExactlyTheFee", 300.0f, 2, true, 0.0f},
                                         EntryCase{"ShortOfTheFee", 799.0f, 3, false, 799.0f},
                                         EntryCase{"UnlistedChampionship", 500.0f, 4, false, 500.0f},
                                         EntryCase{"NegativeChampionship", 500.0f, -1, false, 500.0f}),
                         [](const testing::TestParamInfo<EntryCase>& info) {
                             return std::string(info.param.name);
                         });

// A payload that isn't a request object faults, unlike a refused entry, and the starting 500 soft
// stays untouched.
TEST_F(GameServerTest, AnEntryRequestThatIsNotOneFaultsAndTakesNothing) {
    EXPECT_TRUE(Call("TryEnterChampionshipV2", "[1]").faulted);
    EXPECT_TRUE(Call("TryEnterChampionshipV2", std::nullopt).faulted);
    EXPECT_FLOAT_EQ(gameServer->Profile()->soft, 500.0f);
}

// ---- the pool of recorded rides

TEST_F(GameServerTest, AnUploadIsServedBackForItsMapWithANewIdAndTheAccountsParts) {
    ASSERT_FALSE(Call("AddBotRecordingDataV2", Ride(2)).faulted);
    // Request takes the championship first and the map second. Asking for championship 1 with a
    // ride uploaded for championship 0 shows that the map alone selects the ride.
    const Outcome served = Call("OnGetBotInfoV5", Request(1, 2));
    ASSERT_FALSE(served.faulted) << served.text;
    const auto ride = Json(served);
    EXPECT_EQ(ride["mapId"], 2);
    EXPECT_EQ(ride["championshipId"], 1) << "served for the championship asked for";
    EXPECT_GT(ride["botId"].get<int>(), 0);
    // The shipped profile: eight part types, part 0 equipped, at level 1.
    EXPECT_EQ(ride["currentParts"], nlohmann::json(std::vector<int>(8, 0)));
    EXPECT_EQ(ride["partsLevels"], nlohmann::json(std::vector<int>(8, 1)));
}

TEST_F(GameServerTest, AnotherMapWithoutAShippedRideFaults) {
    // Maps 0-5 ship a ride each; map 6 has neither an upload nor a shipped ride.
    ASSERT_FALSE(Call("AddBotRecordingDataV2", Ride(2)).faulted);
    // The pool isn't empty at this point, so these faults also show that a ride for map 2 is never
    // handed out for another map.
    EXPECT_TRUE(Call("OnGetBotInfoV5", Request(0, 6)).faulted);
    EXPECT_TRUE(Call("OnGetBotInfoV5", Request(0, -1)).faulted);
}

// The ids come from one counter for all maps: map 2 receives 1 and 3, and map 5 receives 2. A
// counter for each map would give 2 and 1 in the checks below.
TEST_F(GameServerTest, TheNewestUploadIsServedAndNewIdsRiseAcrossMaps) {
    Call("AddBotRecordingDataV2", Ride(2));
    Call("AddBotRecordingDataV2", Ride(5));
    Call("AddBotRecordingDataV2", Ride(2));
    EXPECT_EQ(Json(Call("OnGetBotInfoV5", Request(0, 2)))["botId"], 3);
    EXPECT_EQ(Json(Call("OnGetBotInfoV5", Request(0, 5)))["botId"], 2);
}

TEST_F(GameServerTest, ThePoolIsKeptAcrossTwoEnginesOnOneDataFolder) {
    Call("AddBotRecordingDataV2", Ride(4));
    Reopen();
    const Outcome served = Call("OnGetBotInfoV5", Request(0, 4));
    ASSERT_FALSE(served.faulted);
    // The first id in a fresh store is 1, so the 2 after the next upload shows that the counter
    // was stored and did not restart.
    EXPECT_EQ(Json(served)["botId"], 1);
    Call("AddBotRecordingDataV2", Ride(4));
    EXPECT_EQ(Json(Call("OnGetBotInfoV5", Request(0, 4)))["botId"], 2) << "ids go on after a restart";
}

TEST_F(GameServerTest, AMapKeepsItsTwentyNewestRides) {
    // The 22 uploads get ids 1 to 22. Keeping the newest twenty drops 1 and 2, so the lowest id
    // left is 3.
    for (int i = 0; i < 22; ++i) ASSERT_FALSE(Call("AddBotRecordingDataV2", Ride(1)).faulted);
    // Reads the map's own table directly, because the calls only ever hand out one ride and can't
    // show how many are kept. A row must be fetched with Step before its columns are read.
    server::Database::Statement rows(gameServer->database(), "SELECT COUNT(*), MIN(botId) FROM rides_map_1");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int(0), 20);
    EXPECT_EQ(rows.Int(1), 3);
    EXPECT_EQ(Json(Call("OnGetBotInfoV5", Request(0, 1)))["botId"], 22);
}

struct BadUpload {
    const char* name;
    // A function rather than a value, so that the text is built when the test runs; one of the
    // payloads is over eight megabytes.
    std::function<std::optional<std::string>()> payload;
};

class BadUploads : public GameServerTest, public testing::WithParamInterface<BadUpload> {};

TEST_P(BadUploads, AreDroppedAndThePoolIsUnchanged) {
    // Gives the pool one good ride with id 1. If a bad upload were stored after it, the last check
    // would no longer find that id.
    ASSERT_FALSE(Call("AddBotRecordingDataV2", Ride(2)).faulted);
    // Must be in place before the upload, so that the warning is logged while it is capturing.
    engine::LogCapture log;
    EXPECT_TRUE(Call("AddBotRecordingDataV2", GetParam().payload()).faulted);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dropped an upload"));
    EXPECT_EQ(Json(Call("OnGetBotInfoV5", Request(0, 2)))["botId"], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pool, BadUploads,
    testing::Values(BadUpload{"NoData", [] { return std::optional<std::string>(); }},
                    BadUpload{"NotJson", [] { return std::optional<std::string>("{mapId: 2"); }},
                    BadUpload{"AList", [] { return std::optional<std::string>(R"([{"mapId":2}])"); }},
                    BadUpload{"NoMap", [] { return std::optional<std::string>(R"({"inputData":[]})"); }},
                    BadUpload{"MapAsText", [] { return std::optional<std::string>(R"({"mapId":"2"})"); }},
                    BadUpload{"NegativeMap", [] { return std::optional<std::string>(R"({"mapId":-2})"); }},
                    BadUpload{"EightMegabytes",
                              [] {
                                  std::string ride = Ride(2);
                                  // Position 1 is just behind the opening brace, so the result is
                                  // still valid JSON for map 2. The padding alone is 8 MiB, which
                                  // the rest of the ride takes past that size, leaving the size as
                                  // the only thing wrong with it.
                                  ride.insert(1,
                                              R"("pad":")" + std::string(8u * 1024u * 1024u, 'x') + R"(",)");
                                  return std::optional<std::string>(ride);
                              }}),
    [](const testing::TestParamInfo<BadUpload>& info) { return std::string(info.param.name); });

// An upload is accepted without a check of its position values; they are read only when the ride
// is to be served. Ride 2 is tried first as the newest, fails on its "nan", and ride 1 is served
// instead.
TEST_F(GameServerTest, AStoredUploadTheReaderRefusesIsSkippedForTheNextOne) {
    Call("AddBotRecordingDataV2", Ride(2));
    auto broken = nlohmann::json::parse(Ride(2));
    broken["playerPosData"] = nlohmann::json::array({{{"d", {"nan", "0", "0", "0", "0", "0", "1"}}}});
    ASSERT_FALSE(Call("AddBotRecordingDataV2", broken.dump()).faulted);
    engine::LogCapture log;
    const Outcome served = Call("OnGetBotInfoV5", Request(0, 2));
    ASSERT_FALSE(served.faulted);
    EXPECT_EQ(Json(served)["botId"], 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "skipped stored ride 2"));
}

TEST_F(GameServerTest, AMapWithoutAReadableUploadGetsItsShippedRide) {
    testing_support::TempDir resources;
    std::filesystem::create_directories(resources.path() / "Recordings");
    auto shipped = nlohmann::json::parse(Ride(7));
    // Uploads are numbered from 1 upwards, so -1 in an answer can only come from the shipped file.
    shipped["botId"] = -1;
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the folder is mounted.
    std::ofstream(resources.path() / "Recordings" / "map_7.json") << shipped.dump();
    engine::Resources::Mount(resources.path());

    // Checked before any upload exists, to show that the shipped ride is found by itself and that
    // the later answer is a true fallback.
    EXPECT_EQ(Json(Call("OnGetBotInfoV5", Request(2, 7)))["botId"], -1);
    auto broken = nlohmann::json::parse(Ride(7));
    broken["mapId"] = 7;
    broken["inputData"] = nlohmann::json::array({{{"d", {"1", "0", "0", "0", "0", "0", "inf"}}}});
    broken["playerPosData"] = nlohmann::json::array({{{"d", {"1e9", "0", "0", "0", "0", "0", "1"}}}});
    ASSERT_FALSE(Call("AddBotRecordingDataV2", broken.dump()).faulted);
    engine::LogCapture log;
    const Outcome served = Call("OnGetBotInfoV5", Request(2, 7));
    EXPECT_EQ(Json(served)["botId"], -1) << "the unreadable upload is skipped for the shipped ride";
    // The shipped ride also gets the championship that was asked for; the file itself says 0.
    EXPECT_EQ(Json(served)["championshipId"], 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "skipped stored ride 1"));
}

// ---- the generator, and what still overrides the server

TEST_F(GameServerTest, TheGeneratorIsTheSeedsAndIsKeptInTheStore) {
    testing_support::TempDir other;
    std::string error;
    // The twin has its own folder and shares nothing with the fixture's server but the seed.
    auto twin = GameServer::Open(other.path(), 42u, error);
    ASSERT_TRUE(twin);
    const auto first = gameServer->Draw();
    EXPECT_EQ(first, twin->Draw()) << "one seed, one sequence";
    // Saved after a draw, so a reopened server that merely started again from the seed would not
    // match it.
    const auto state = gameServer->RandomState();
    Reopen();
    EXPECT_EQ(gameServer->RandomState(), state) << "without a seed the stored generator goes on";
}

TEST_F(GameServerTest, WithoutASeedAFreshStoreDrawsOneAndKeepsIt) {
    testing_support::TempDir fresh;
    std::string error;
    auto a = GameServer::Open(fresh.path(), std::nullopt, error);
    ASSERT_TRUE(a);
    const auto state = a->RandomState();
    // Closes the first server before the second opens the same folder, so the second has only the
    // stored state to go by.
    a.reset();
    auto b = GameServer::Open(fresh.path(), std::nullopt, error);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->RandomState(), state);
}

TEST_F(GameServerTest, ARuleSetAfterTheServersWinsOverIt) {
    // Set after the fixture's server put its own rules in place, so this later one answers the
    // call. The upload is still accepted, but the request for it faults.
    rig->backend->On("OnGetBotInfoV5").Fault();
    Call("AddBotRecordingDataV2", Ride(2));
    EXPECT_TRUE(Call("OnGetBotInfoV5", Request(0, 2)).faulted);
}

}  // namespace
