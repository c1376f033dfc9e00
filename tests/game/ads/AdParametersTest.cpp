// The rewarded slots as the project parameters give them, the game's parameter reading, and
// the shipped desktop parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ads/game/GameAdParameters.h"
#include "game/ads/game/MyAdManager.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/ads/mediation/ConfigAddress.h"
#include "game/core/base/ParameterManager.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Ads::AdParameters;
using QEL::ProjectPluginParameters::ParameterManager;

// A row holds a piece of the parameter file and two questions: which unit a slot has, and which
// slot a unit has. No unit is an empty optional and no slot is 0, which is free because slots
// count from 1.
struct SlotCase {
    const char* name;
    std::string videos;
    int count;
    int slot;
    std::optional<std::string> unit;
    std::string unitAsked;
    int slotOfUnit;
    bool rewarded;
};
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class RewardedSlots : public testing_support::EngineTest, public ::testing::WithParamInterface<SlotCase> {};

// Goes through the real reading path, from a mounted file to the parameters, and does not fill the
// map by hand. The parameter names are therefore tested together with the lookups.
TEST_P(RewardedSlots, MapSlotsAndUnitsBothWays) {
    const SlotCase& c = GetParam();
    testing_support::TempDir resources;
    ads_test::MountParameters(resources, ads_test::ParameterFile(c.videos));
    std::string error;
    auto start = ReadGameAdStart(false, false, true, &error);
    ASSERT_TRUE(start) << error;
    // Refers into the optional start, so it is taken only after the check that there is a value
    // and is valid as long as start lives.
    const AdParameters& p = start->parameters;
    EXPECT_EQ(p.GetRewardedVideoSlotAdsCount(), c.count);
    EXPECT_EQ(p.GetRewardedVideoAdUnitId(c.slot), c.unit);
    EXPECT_EQ(p.GetRewardedVideoAdSlot(c.unitAsked), c.slotOfUnit);
    EXPECT_EQ(p.AdUnitIdIsRewarded(c.unitAsked), c.rewarded);
}

// Only the entries, without braces, because ParameterFile puts them into a larger file. The line
// break inside the raw string falls between two entries, where JSON allows white space.
const std::string kFive = R"("ads_admob_fs_video_01": "u1", "ads_admob_fs_video_02": "u2",
    "ads_admob_fs_video_03": "u3", "ads_admob_fs_video_04": "u4", "ads_admob_fs_video_05": "u5")";

// The number is read from the end of the name, so "_1" and "_01" both mean slot 1. "_x" has no
// number: its unit counts for no slot and maps back to 0, yet it is still known as rewarded. Slot
// 6 of five has no unit, and "nobody" is neither a slot's unit nor rewarded.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardedSlots,
    ::testing::Values(SlotCase{"slots 01 to 05, slot 2", kFive, 5, 2, "u2", "u2", 2, true},
                      SlotCase{"slots 01 to 05, slot 5 back", kFive, 5, 5, "u5", "u5", 5, true},
                      SlotCase{"the short form only", R"("ads_admob_fs_video_1": "short")", 1, 1, "short",
                               "short", 1, true},
                      SlotCase{"an unknown unit id", kFive, 5, 6, std::nullopt, "nobody", 0, false},
                      SlotCase{"no rewarded parameters", "", 0, 1, std::nullopt, "u1", 0, false},
                      SlotCase{"a name without a number", R"("ads_admob_fs_video_x": "ux")", 0, 1,
                               std::nullopt, "ux", 0, true}),
    testing_support::CaseName{});

class GameAdParametersTest : public testing_support::EngineTest {};

// Checks each value where the library will look for it. The age address and the configuration
// address are separate: the first is in the parameters, the second beside them in the start.
TEST_F(GameAdParametersTest, EveryParameterIsReadBeforeTheLibraryStarts) {
    testing_support::TempDir resources;
    ads_test::MountParameters(resources, ads_test::ParameterFile(kFive, "https://ages.example/a.json"));
    std::string error;
    auto start = ReadGameAdStart(true, false, true, &error);
    ASSERT_TRUE(start) << error;
    const AdParameters& p = start->parameters;
    EXPECT_EQ(p.appId, "app");
    EXPECT_EQ(p.entryInterstitialAdUnitId, "entry");
    EXPECT_EQ(p.ingameInterstitialAdUnitId, "ingame");
    EXPECT_EQ(p.rewardedVideoAdUnitId.size(), 5u);
    EXPECT_EQ(p.ageTagConfigUrl, "https://ages.example/a.json");
    EXPECT_EQ(p.applicationContentRating, "T");
    EXPECT_EQ(start->configUrl, "https://ads.example/ad_config.json");
    EXPECT_TRUE(p.logsEnabled);
    EXPECT_FALSE(p.debugAdsEnabled);
    EXPECT_TRUE(p.phoneBannerAdUnitId.empty() && p.tabletBannerAdUnitId.empty())
        << "the game shows no banner";
    // Both must be set before ageTagFinished is called on the next line, so a missing one ends the
    // test here.
    ASSERT_TRUE(p.isConnected && p.ageTagFinished);
    EXPECT_FALSE(p.ageTagFinished()) << "not settled before a gate configuration is in force";
}

// Leaves out one required key per round. The reading must fail and name that key, both in the
// error and in the log, and the manager must come to rest in a failed set-up instead of waiting
// for ads.
TEST_F(GameAdParametersTest, AMissingParameterStartsNoAdsButTheAgeQuestionIsStillAnswered) {
    for (const char* key : {"ads_admob_fs_app_id", "url_ad_tag_config", "esrb", "ad_config"}) {
        SCOPED_TRACE(key);
        // The manager comes from Instance() and the age state is static, so without a restart the
        // values left by one key could satisfy the checks for the next.
        Restart();
        testing_support::TempDir resources;
        ads_test::MountParameters(resources,
                                  ads_test::ParameterFile(kFive, "https://ages.example/a.json", key));
        // The capture has to exist before the reading starts, or the error logged during it would
        // be missed.
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(ReadGameAdStart(false, false, true, &error));
        EXPECT_NE(error.find(key), std::string::npos) << error;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("No key configured: ") + key));

        // The manager is given no result from the call above; its own Init has to arrive at the
        // failure.
        MyAdManager* ads = MyAdManager::Instance();
        ads->Init();
        EXPECT_EQ(ads->stage(), MyAdManager::Stage::SetUpFailed);
        // A failed start still settles the age question, from the built-in configuration. Code
        // that waits for isConfigSet would otherwise never go on.
        EXPECT_TRUE(QEL::Ads::AgeTagManager::isConfigSet) << "the loader's age wait ends";
        EXPECT_EQ(QEL::Ads::AgeTagManager::currentSource, QEL::Ads::AgeTagManager::Source::BuiltIn);
        Step(10);
        EXPECT_FALSE(ads->IsRewardedVideoReady(1));
    }
}

// The shipped desktop parameters: every key the managers read, the rewarded slots numbered
// 1..N without gaps or doubles, and addresses the library may download from.
TEST_F(GameAdParametersTest, TheShippedParametersAreComplete) {
    // No file is mounted in this test, unlike in the others, so the reading finds the project's
    // own parameters.
    std::string error;
    auto start = ReadGameAdStart(false, false, true, &error);
    ASSERT_TRUE(start) << error;
    std::vector<int> slots;
    for (const auto& [name, unit] : start->parameters.rewardedVideoAdUnitId) {
        auto slot = AdParameters::SlotOfParameterName(name);
        ASSERT_TRUE(slot) << name;
        slots.push_back(*slot);
        EXPECT_FALSE(unit.empty()) << name;
    }
    // The map is not ordered by slot number, so the slots are sorted first. Comparing with the
    // full list then finds a gap and a double alike: 1, 2, 2, 4, 5 fails as 1, 2, 3, 4 does.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 5}))
        << "one per rewarded placement, the booster's 5 included";
    std::set<std::string> units;
    for (const auto& [name, unit] : start->parameters.rewardedVideoAdUnitId) units.insert(unit);
    // A set drops repeated units, so two slots with one unit would make it smaller than the list
    // of slots.
    EXPECT_EQ(units.size(), slots.size()) << "each slot its own unit, so that a unit maps back to its slot";
    for (int slot = 1; slot <= 5; ++slot) {
        auto unit = start->parameters.GetRewardedVideoAdUnitId(slot);
        ASSERT_TRUE(unit) << slot;
        EXPECT_EQ(start->parameters.GetRewardedVideoAdSlot(*unit), slot);
    }
    for (const std::string& url : {start->parameters.ageTagConfigUrl, start->configUrl})
        EXPECT_TRUE(QEL::Ads::Internal::IsAllowedConfigAddress(url)) << url;
    // The rating is used as a key into esrbToAge, so one that is not in the table would have no
    // age to stand for it.
    EXPECT_TRUE(QEL::Ads::AgeTagManager::esrbToAge.count(start->parameters.applicationContentRating));
}

struct AddressCase {
    const char* name;
    const char* url;
    bool allowed;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
// The check works on the text of the address alone, so these cases need no engine fixture.
class ConfigAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ConfigAddresses, OnlyHttpsOrThisMachine) {
    EXPECT_EQ(QEL::Ads::Internal::IsAllowedConfigAddress(GetParam().url), GetParam().allowed)
        << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigAddresses,
    ::testing::Values(
        AddressCase{"https anywhere", "https://cdn.example.com/age.json", true},
        AddressCase{"https in capitals", "HTTPS://cdn.example.com/age.json", true},
        AddressCase{"http to 127.0.0.1 with a port", "http://127.0.0.1:8750/age.json", true},
        AddressCase{"http to 127.3.4.5", "http://127.3.4.5/a", true},
        AddressCase{"http to localhost", "http://localhost/a", true},
        AddressCase{"http to the IPv6 loopback", "http://[::1]:80/a", true},
        AddressCase{"http to another host", "http://cdn.example.com/age.json", false},
        AddressCase{"http with loopback as the user part", "http://127.0.0.1@evil.example/a", false},
        AddressCase{"http to a host named like loopback", "http://127.0.0.1.evil.example/a", false},
        AddressCase{"http to localhost as a prefix", "http://localhost.evil.example/a", false},
        AddressCase{"another scheme", "ftp://127.0.0.1/a", false},
        AddressCase{"a file", "file:///etc/passwd", false}, AddressCase{"no address", "", false},
        AddressCase{"a blank inside", "https://cdn.example.com/a b", false},
        AddressCase{"https without a host", "https://", false}),
    testing_support::CaseName{});

}  // namespace
