/*
 * Reads backend replies into the record types through two readers that treat bad data differently.
 * JsonMapper::Deserialize fails with an error when a value is of the wrong kind, while
 * JsonUtility::FromJson keeps the field's default and goes on. Both ignore unknown keys, and both
 * leave an optional list absent when it is missing or null. Stored replies are opened by relative
 * path, so the tests depend on the working directory; the malformed ones are written inline.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/core/data/BackendRecords.h"

namespace {

using engine::JsonMapper;
using engine::JsonUtility;

// Opened in binary so that the bytes reach the parser unchanged. A missing file is reported
// without stopping, since GoogleTest's fatal checks only work in functions returning void; the
// caller then gets an empty text, which its own parse check refuses.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path("tests/game/core/data/fixtures") / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReplyFixturesTest, FullProfileReadsEveryField) {
    auto parsed = JsonMapper::Deserialize<std::shared_ptr<PrefsData>>(Fixture("profile_full.json"));
    ASSERT_TRUE(parsed) << parsed.error();
    const PrefsData& p = **parsed;
    EXPECT_EQ(p.soft, 1234.5f);
    EXPECT_EQ(p.hard, 12.6f);
    // 12.6 is rounded to 13 here; cutting off the fraction would give 12.
    EXPECT_EQ(p.GetHardString(), "13");
    EXPECT_EQ(p.maxChampionship, 2);
    EXPECT_EQ(p.currentChampionship, 1);
    EXPECT_EQ(p.rankPoints, 340);
    EXPECT_TRUE(p.mvpTutorialCompleted);
    EXPECT_TRUE(p.tutLootboxReceived);
    EXPECT_EQ(p.currentTutorialStep, 21);
    ASSERT_TRUE(p.lootboxes.has_value());
    ASSERT_EQ(p.lootboxes->size(), 2u);
    EXPECT_TRUE((*p.lootboxes)[0].isActive);
    EXPECT_EQ((*p.lootboxes)[0].openDate, 638712345678901234);  // above 2^53, exact
    EXPECT_EQ((*p.lootboxes)[1].lootBoxId, 4);
    EXPECT_TRUE(p.ratedGame);
    EXPECT_EQ(p.currentDailyReward, 3);
    EXPECT_EQ(p.streakAdsWatched, (std::vector<std::int32_t>{1, 1, 0}));
    EXPECT_EQ(p.streakRewardsClaimed, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(p.lastDailyDate, 638712000000000000);
    // A double of this size moves in steps of 128 and would round this to 638712000000000000, the
    // same value as lastDailyDate. Both therefore have to be read as 64-bit integers.
    EXPECT_EQ(p.lastAdStreakDate, 638711999999999999);
    EXPECT_EQ(p.currentRide, 7);
    EXPECT_EQ(p.fbId, "fb-1002");
    ASSERT_EQ(p.bikeParts.size(), 8u);
    EXPECT_EQ(p.bikeParts[2].partType, PartType::fork);
    // This part has no equippedParts list, yet CurrentEquipped still answers 2 for the current
    // preset, so that method must cope with an absent list.
    EXPECT_FALSE(p.bikeParts[2].equippedParts.has_value());
    EXPECT_EQ(p.bikeParts[2].CurrentEquipped(p.currentPartsPreset), 2);
    EXPECT_EQ(p.bikeParts[0].CurrentEquipped(p.currentPartsPreset), 2);
    EXPECT_EQ(p.bikeParts[0].cardsCount, (std::vector<std::int32_t>{3, 5, 0}));
    EXPECT_EQ(p.bikeParts[0].partLevels, (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_EQ(p.currentPartsPreset, 1);
    EXPECT_EQ(p.jumpEventFreeAttempts, 2);
    EXPECT_EQ(p.jumpEventAdAttemptsReceived, 1);
    EXPECT_EQ(p.jumpEventAdsWatched, 3);
    EXPECT_EQ(p.jumpEventBoughtAttempts, 5);
    EXPECT_EQ(p.longestJumpResetDate, "2026-12-28 00:00:00");
    EXPECT_EQ(p.jumpEventBoxesReceived, (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_EQ(p.division, 2);
    EXPECT_EQ(p.divisionRoom, 3);
    EXPECT_TRUE(p.IsInDivision());
    EXPECT_EQ(p.divisionPosition, 4);
    EXPECT_EQ(p.divisionSoft, 250.25f);
    EXPECT_EQ(p.divisionPromotion, -1);
    EXPECT_EQ(p.divisionIndex, 9);
    // Fatal, as divisionReward is dereferenced next. Its entries show that one list can mix
    // rewards with and without a lootboxReward.
    ASSERT_TRUE(p.IsDivisionRewardReady());
    EXPECT_FALSE((*p.divisionReward)[0].lootboxReward.has_value());
    ASSERT_TRUE((*p.divisionReward)[1].lootboxReward.has_value());
    EXPECT_EQ((*p.divisionReward)[1].lootboxReward->box_name, "gold_crate");
    EXPECT_EQ((*p.divisionReward)[1].lootbox_league, 2);
    ASSERT_TRUE(p.IsDivisionFinished());
    // Quotes inside a JSON text have to be escaped, so this checks that the escapes are undone.
    // The s can follow \x85 directly because it is no hex digit.
    EXPECT_EQ((*p.divisionPlayers)[1].name, "Bo \"Wheels\" \xC3\x85s");
    EXPECT_EQ(p.name, "Rider \xC3\xA9\xC3\xA8 42");
    EXPECT_TRUE(p.noAds);
    EXPECT_EQ(p.boostersCount, (std::vector<std::int32_t>{2, 0, 1}));
    EXPECT_EQ(p.boostersAdsWatched, 1);
    EXPECT_EQ(p.boostersAdReset, "638712400000000000");
    EXPECT_EQ(p.intPrefs.at("a"), 1);
    EXPECT_EQ(p.floatPrefs.at("b"), 0.5f);
    EXPECT_EQ(p.stringPrefs.at("c"), "text");
    EXPECT_TRUE(p.boolPrefs.at("d"));

    // Written back and read again, nothing changes.
    std::string once = JsonUtility::ToJson(p);
    auto again = JsonMapper::Deserialize<PrefsData>(once);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(JsonUtility::ToJson(*again), once);
    // The field-name utility reads the same profile the same way.
    auto byUtility = JsonUtility::FromJson<PrefsData>(Fixture("profile_full.json"));
    ASSERT_TRUE(byUtility) << byUtility.error();
    EXPECT_EQ(JsonUtility::ToJson(*byUtility), once);
}

TEST(ReplyFixturesTest, MissingAndNullListsStayAbsent) {
    for (const char* name : {"profile_without_lists.json", "profile_nulls.json"}) {
        for (bool mapper : {true, false}) {
            SCOPED_TRACE(std::string(name) + (mapper ? " mapper" : " utility"));
            auto parsed = mapper ? JsonMapper::Deserialize<PrefsData>(Fixture(name))
                                 : JsonUtility::FromJson<PrefsData>(Fixture(name));
            ASSERT_TRUE(parsed) << parsed.error();
            EXPECT_EQ(parsed->soft, 10.0f);
            // Optional lists end up absent, while plain lists and maps end up empty. The division
            // queries must answer false without touching what isn't there.
            EXPECT_FALSE(parsed->lootboxes.has_value());
            EXPECT_FALSE(parsed->divisionRoom.has_value());
            EXPECT_FALSE(parsed->IsInDivision());
            EXPECT_FALSE(parsed->IsDivisionRewardReady());
            EXPECT_FALSE(parsed->IsDivisionFinished());
            EXPECT_TRUE(parsed->streakAdsWatched.empty());
            EXPECT_TRUE(parsed->intPrefs.empty());
            EXPECT_EQ(parsed->fbId, "");
        }
    }
    auto lacking = JsonMapper::Deserialize<PrefsData>(Fixture("profile_without_lists.json"));
    ASSERT_TRUE(lacking);
    ASSERT_EQ(lacking->bikeParts.size(), 1u);
    EXPECT_FALSE(lacking->bikeParts[0].equippedParts.has_value());
}

// The crate id is the only expectation that differs between the files. An id of -1 arrives as sent
// and doesn't fail the parse, so a successful read alone doesn't mean there is a crate.
TEST(ReplyFixturesTest, MatchRewardsWithTheirCrateIds) {
    struct Case {
        const char* file;
        int crateId;
    };
    for (const Case& c : {Case{"match_reward_no_crate.json", Lootbox::kNoLootboxId},
                          Case{"match_reward_slots_full.json", -1}, Case{"match_reward_crate_4.json", 4}}) {
        auto reward = JsonUtility::FromJson<MatchReward>(Fixture(c.file));
        ASSERT_TRUE(reward) << c.file << ": " << reward.error();
        EXPECT_EQ(reward->lootbox.lootBoxId, c.crateId) << c.file;
        EXPECT_EQ(reward->currentRankPoints, 120);
        EXPECT_EQ(reward->currentSoft, 600);
        EXPECT_EQ(reward->userMaxChampionshop, 1);
    }
}

TEST(ReplyFixturesTest, DivisionRepliesWithAndWithoutLists) {
    auto division = JsonMapper::Deserialize<DivisionReturnData>(Fixture("division.json"));
    ASSERT_TRUE(division) << division.error();
    EXPECT_FALSE(division->isReseting);
    EXPECT_EQ(division->response, "ok");
    ASSERT_TRUE(division->rewards.has_value());
    EXPECT_EQ((*division->rewards)[0].reward_type, "hard");
    ASSERT_TRUE(division->divisionPlayers.has_value());
    EXPECT_EQ(division->position, 2);
    EXPECT_EQ(division->divisionRoomId, 17);
    ASSERT_TRUE(division->divisionRoom.has_value());
    std::vector<std::string> names;
    // GetSortedResult sorts inside the parsed reply, so the room's order has changed after this
    // loop. Ties keep the order of the reply.
    for (const auto& p : division->divisionRoom->GetSortedResult()) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"High", "TieA", "TieB", "Low"}));

    // This reply has no lists and no room, and the strict reader still accepts it. Each optional
    // has to be tested before use.
    auto resetting = JsonMapper::Deserialize<DivisionReturnData>(Fixture("division_without_lists.json"));
    ASSERT_TRUE(resetting) << resetting.error();
    EXPECT_TRUE(resetting->isReseting);
    EXPECT_FALSE(resetting->rewards.has_value());
    EXPECT_FALSE(resetting->divisionPlayers.has_value());
    EXPECT_FALSE(resetting->divisionRoom.has_value());
    EXPECT_EQ(resetting->error, "");
}

TEST(ReplyFixturesTest, CrateOpeningCarriesTheProfileShared) {
    auto reply = JsonMapper::Deserialize<OpenLootboxReturnData>(Fixture("open_lootbox.json"));
    ASSERT_TRUE(reply) << reply.error();
    ASSERT_NE(reply->userData, nullptr);
    EXPECT_EQ(reply->userData->soft, 700.0f);
    ASSERT_EQ(reply->reward.cardsInLootbox.size(), 3u);
    // Three entries hold two distinct cards, one of them twice, hence the counts 2 and 1. The
    // merge returns a new reward and leaves reply->reward as it was.
    LootboxReward shown = LootboxReward::MergedCopyOf(reply->reward);
    ASSERT_EQ(shown.cardsInLootbox.size(), 2u);
    EXPECT_EQ(shown.cardsInLootbox[0].cardsCount, 2);
    EXPECT_EQ(shown.cardsInLootbox[1].cardsCount, 1);
    EXPECT_EQ(shown.box_name, "silver_crate");

    // A reply without its profile reads with the profile absent, for the installer to refuse.
    auto noProfile = JsonMapper::Deserialize<OpenLootboxReturnData>(R"({"reward":{"box_name":"x"}})");
    ASSERT_TRUE(noProfile) << noProfile.error();
    EXPECT_EQ(noProfile->userData, nullptr);
}

// Each text goes to both readers. In the rows the utility accepts, hard is 3, which shows that one
// bad field doesn't stop the others from being read, whether it comes before or after them.
TEST(ReplyFixturesTest, MalformedRepliesFailTheMapperAndDefaultTheUtility) {
    struct Case {
        const char* what;
        const char* text;
        bool utilityReads;  // the utility fails only on text that is no JSON object at all
    };
    // 4294967296 is 2^32, whose low 32 bits are all zero, so a reader that simply cut it down
    // would pass it off as 0. Nor may 1.5 be shortened to 1. A null is wrong for a plain number,
    // though MissingAndNullListsStayAbsent accepts it for lists.
    const Case cases[] = {
        {"wrong type", R"({"soft":"lots","hard":3})", true},
        {"text for a list", R"({"hard":3,"streakAdsWatched":"none"})", true},
        {"wrong element", R"({"hard":3,"bikeParts":[{"partType":"frame"}]})", true},
        {"fraction for an int", R"({"hard":3,"rankPoints":1.5})", true},
        {"int out of range", R"({"hard":3,"rankPoints":4294967296})", true},
        {"null for a number", R"({"hard":3,"soft":null})", true},
        {"not json", R"({"soft":)", false},
        {"truncated", R"({"soft":1,"bikeParts":[{"currentEquipped":0)", false},
        {"an array", R"([1,2])", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mapped = JsonMapper::Deserialize<PrefsData>(c.text);
        EXPECT_FALSE(mapped) << "the mapper took it";
        EXPECT_FALSE(mapped.error().empty());
        auto read = JsonUtility::FromJson<PrefsData>(c.text);
        EXPECT_EQ(static_cast<bool>(read), c.utilityReads) << read.error();
        if (read) {
            // The field-name utility keeps the default where the value was of the wrong kind.
            EXPECT_EQ(read->soft, 0.0f);
            EXPECT_EQ(read->hard, 3.0f);
            EXPECT_EQ(read->rankPoints, 0);
            EXPECT_TRUE(read->streakAdsWatched.empty());
        }
    }
    // Keys the record does not know are ignored by both.
    const char* extra = R"({"soft":4,"unknown":{"deep":[1,2]},"userMaxChampionship":9})";
    auto mapped = JsonMapper::Deserialize<PrefsData>(extra);
    ASSERT_TRUE(mapped) << mapped.error();
    EXPECT_EQ(mapped->soft, 4.0f);
    auto read = JsonUtility::FromJson<MatchReward>(extra);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->userMaxChampionshop, 0);  // the backend's spelling only
}

TEST(ReplyFixturesTest, ListRepliesAndShippedBackendReplies) {
    // The strict reader tolerates missing keys, so the second slot keeps its defaults, but a
    // quoted number in one entry fails the whole list.
    auto slots = JsonMapper::Deserialize<std::vector<Lootbox>>(
        R"([{"isActive":true,"lootBoxId":2,"openDate":5,"lootboxIndex":0},{"lootBoxId":3}])");
    ASSERT_TRUE(slots) << slots.error();
    ASSERT_EQ(slots->size(), 2u);
    EXPECT_EQ((*slots)[1].lootBoxId, 3);
    EXPECT_FALSE((*slots)[1].isActive);
    EXPECT_FALSE(JsonMapper::Deserialize<std::vector<Lootbox>>(R"([{"lootBoxId":"3"}])"));

    // The local backend's own replies read with the contracts their calls use.
    const std::filesystem::path shipped = "sdk/localbackend/fixtures";
    // Unlike Fixture, this doesn't report a missing file. The empty text it returns is refused by
    // either reader, so the check on that reply fails instead.
    auto read = [&](const char* name) {
        std::ifstream in(shipped / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // Ends the test here, after the checks above have run; a failure among them still counts as a
    // failure.
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << "no local backend fixtures";
    auto login = JsonMapper::Deserialize<std::shared_ptr<PrefsData>>(read("OnPlayerLoginV3.json"));
    ASSERT_TRUE(login) << login.error();
    EXPECT_EQ((*login)->bikeParts.size(), 8u);
    // The replies read through FromJson, this one and OnGetGlobalRanks.json, pass even if a field
    // has the wrong kind, because it falls back to its default. The Deserialize lines fail on such
    // a value, so swapping the reader would weaken the check.
    EXPECT_TRUE(JsonUtility::FromJson<MatchReward>(read("OnFinishMatchV2.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<DivisionReturnData>(read("OnGetDivisionData.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<OpenLootboxReturnData>(read("OnOpenLootboxV2.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<BikePartsSoft>(read("OnUpgradeBikePart.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<EnterChampionshipResult>(read("TryEnterChampionshipV2.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<CollectRewardData>(read("OnCollectDailyReward.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<CollectAdDailyRewardData>(read("OnCollectAdDailyReward.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<RewardsReturnData>(read("OnReceiveDivisionReward.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<Currency>(read("OnPurchaseWithHard.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<BoostersReturnData>(read("OnBuyBooster.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<BoosterAdReturnData>(read("OnWatchFreeBoosterAd.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<JumpEventWatchAdReturnData>(read("OnWatchJumpEventAd.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<UserAdStreakData>(read("OnSetAdStreakWatched.json")));
    // This reply is a bare list, a form that FromJson turns down for PrefsData in the malformed
    // cases.
    EXPECT_TRUE(JsonMapper::Deserialize<std::vector<Lootbox>>(read("OnStartOpeningLootboxV2.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<EventRewardReturnData>(read("OnPlayerLandedInJumpEvent.json")));
    EXPECT_TRUE(JsonUtility::FromJson<LeaderboardUsers>(read("OnGetGlobalRanks.json")));
    EXPECT_TRUE(JsonMapper::Deserialize<BikePart>(read("OnEquipBikePart.json")));
}

}  // namespace
