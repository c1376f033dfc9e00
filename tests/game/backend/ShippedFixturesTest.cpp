// The local backend's shipped replies read under the contract each call reads them with,
// so the game running on the embedded default never meets a reply it cannot read.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/backend/Replies.h"
#include "game/backend/SpecialPackRecords.h"
#include "game/core/data/BackendRecords.h"
#include "engine/resources/Resources.h"
#include "sdk/localbackend/LocalBackend.h"

#include <nlohmann/json.hpp>

namespace {

namespace Replies = QEL::Firebase::Core::Replies;

// Builds a contract: a function that reads a reply as T and hands back only the error text, where
// an empty text means the reply could be read. The parsed value is dropped, since the map below
// needs one signature for all types.
template <class T>
std::function<std::string(const std::string&)> Mapped() {
    return [](const std::string& text) { return Replies::Mapped<T>(text).error; };
}
// Same shape as Mapped but through the other reader. An entry has to use the reader its call uses,
// as the two need not accept the same texts.
template <class T>
std::function<std::string(const std::string&)> EngineParsed() {
    return [](const std::string& text) { return Replies::EngineParsed<T>(text).error; };
}
// Accepts whatever the reply says. An entry with this contract still requires that the function is
// known and that a fixture exists for it.
std::function<std::string(const std::string&)> Text() {
    return [](const std::string&) { return std::string(); };
}
// Only the exact lower-case words pass. "True", a quoted "true" or a trailing newline would be
// reported along with the offending text.
std::function<std::string(const std::string&)> BooleanText() {
    return [](const std::string& t) { return t == "true" || t == "false" ? "" : "not a boolean: " + t; };
}
std::function<std::string(const std::string&)> IntegerText() {
    return [](const std::string& t) {
        // Looks at the characters alone, not at the range: "3" and "-1" pass, while an empty text,
        // "1.5" or "3\n" is reported.
        return !t.empty() && t.find_first_not_of("-0123456789") == std::string::npos ? ""
                                                                                     : "not an integer: " + t;
    };
}

// Walks the contracts and looks up the fixture for each, so a function is covered only once it has
// an entry in this map. When a call's reply type changes, its entry has to change too, or the
// fixture is read under the wrong contract.
TEST(ShippedFixtures, EachReadsUnderItsCallsContract) {
    // The recorded ride and the opponent's profile are read by the duel's own records.
    const std::map<std::string, std::function<std::string(const std::string&)>> contracts = {
        {"OnPlayerLoginV3", Mapped<PrefsData>()},
        {"OnSecureAccount", Mapped<PrefsData>()},
        {"OnSetPlayerName", Text()},
        {"OnDownloadContentV5", Text()},
        {"OnUpgradeBikePart", Mapped<BikePartsSoft>()},
        {"OnEquipBikePart", Mapped<BikePart>()},
        {"OnFinishMatchV2", EngineParsed<MatchReward>()},
        {"OnLostMatchV2", EngineParsed<MatchReward>()},
        {"OnStartOpeningLootboxV2", Mapped<std::vector<Lootbox>>()},
        {"OnStartOpeningTutorialLootbox", Mapped<std::vector<Lootbox>>()},
        {"OnOpenLootboxV2", Mapped<OpenLootboxReturnData>()},
        {"OnOpenLootboxWithHardV3", Mapped<OpenLootboxReturnData>()},
        {"OnOpenTutorialLootbox", Mapped<OpenLootboxReturnData>()},
        {"OnOpenTutorialLootboxWithHard", Mapped<OpenLootboxReturnData>()},
        {"OnCollectDailyReward", Mapped<CollectRewardData>()},
        {"OnCollectAdDailyReward", Mapped<CollectAdDailyRewardData>()},
        {"OnSetAdStreakWatched", Mapped<UserAdStreakData>()},
        {"ClaimAdStreakReward", Mapped<CollectRewardData>()},
        {"TryEnterChampionshipV2", Mapped<EnterChampionshipResult>()},
        {"EnterChampionship", BooleanText()},
        {"AddBotRecordingDataV2", Text()},
        {"TryToWatchAd", BooleanText()},
        {"AddRewardFromAd", Mapped<Currency>()},
        {"AddLootboxTimeFromAd", Mapped<std::vector<Lootbox>>()},
        {"OnAddRateReward", Mapped<Currency>()},
        {"OnPurchaseWithHard", Mapped<Currency>()},
        {"OnSetTutorialStep", Text()},
        {"OnSetTutorialFinished", Text()},
        {"OnSetFacebookIdV2", Text()},
        {"OnSetCurrentPreset", IntegerText()},
        {"OnGetAllFacebookNames", Text()},
        {"OnEnterJumpEvent", BooleanText()},
        {"OnPlayerLandedInJumpEvent", Mapped<EventRewardReturnData>()},
        {"OnWatchJumpEventAd", EngineParsed<JumpEventWatchAdReturnData>()},
        {"OnWatchFreeBoosterAd", EngineParsed<BoosterAdReturnData>()},
        {"OnBuyBooster", Mapped<BoostersReturnData>()},
        {"OnUseBooster", Mapped<BoostersReturnData>()},
        {"OnGetDivisionData", Mapped<DivisionReturnData>()},
        {"OnJoinDivision", Text()},
        {"OnReceiveDivisionReward", Mapped<RewardsReturnData>()},
        {"OnGetGlobalRanks", EngineParsed<LeaderboardUsers>()},
    };
    const auto& fixtures = sdk::backend::ShippedFixtures();
    for (const auto& [name, contract] : contracts) {
        // Puts the function's name into every failure message of this round, without which the
        // shared checks below would not tell which fixture failed.
        SCOPED_TRACE(name);
        // A failed ASSERT ends the whole test, leaving the remaining entries unchecked, whereas
        // the contract comparison below is an EXPECT and lets the loop go on.
        ASSERT_TRUE(sdk::backend::LocalBackend::IsKnownFunction(name));
        auto it = fixtures.find(name);
        // Guards the use of it->second, since dereferencing the end iterator is undefined
        // behaviour.
        ASSERT_NE(it, fixtures.end());
        // Comparing with an empty text, and not merely testing for one, makes a failure print the
        // reader's own error.
        EXPECT_EQ(contract(it->second), "");
    }
    // Every whole profile the backend sends is the same complete one.
    auto profile = Replies::MappedShared<PrefsData>(fixtures.at("OnPlayerLoginV3"));
    // The result holds a pointer to the profile inside an optional value, hence the double
    // dereference in the next checks. It must be present before they run.
    ASSERT_TRUE(profile.value);
    EXPECT_EQ((*profile.value)->bikeParts.size(), 8u);
    EXPECT_TRUE((*profile.value)->mvpTutorialCompleted);
    auto opened = Replies::Mapped<OpenLootboxReturnData>(fixtures.at("OnOpenLootboxV2"));
    // Two things are needed before going on: the reply was readable, and it brought a profile with
    // it.
    ASSERT_TRUE(opened.value && opened.value->userData);
    EXPECT_EQ(opened.value->reward.cardsInLootbox.size(), 2u);
}

}  // namespace

namespace {

// Compares parsed documents, not texts, so the two may differ in indentation or in the order of
// keys but not in any value. Both sources are asserted first, because dereferencing an empty
// result or calling at() with a missing name would break off the test without a useful message.
TEST(ShippedFixtures, TheContentDownloadServesTheSampleContent) {
    auto sample = engine::Resources::LoadText("ContentSample/content");
    ASSERT_TRUE(sample);
    const auto& fixtures = sdk::backend::ShippedFixtures();
    ASSERT_TRUE(fixtures.count("OnDownloadContentV5"));
    EXPECT_EQ(nlohmann::json::parse(fixtures.at("OnDownloadContentV5")), nlohmann::json::parse(*sample));
}

}  // namespace
