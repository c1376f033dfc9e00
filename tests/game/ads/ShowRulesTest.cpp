// The ad manager's show rules: the in-game interstitial's trigger and counters, the device's
// connection, the loaded ad, and the rewarded video's counter decrement.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/mediation/ModuleManager.h"
#include "sdk/android/ConnectivityPlugin.h"
#include "tests/game/ads/AdRig.h"
#include "tests/game/ads/FakeAdModules.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Ads::Internal::ModuleManager;

// A module whose interstitial is loaded unless told otherwise, counting its shows.
class ShowingModule : public ads_test::FakeModule {
public:
    bool IsInterstitialLoaded() override { return interstitialLoaded; }
    void ShowInterstitial() override { ++interstitialShows; }
    // Stays false, so a rewarded show that still reaches the module proves that no readiness test
    // came before it.
    bool IsRewardedVideoLoaded(int) override { return false; }
    bool interstitialLoaded = true;
    int interstitialShows = 0;
};

// The "gameplay" counter needs 3 for the first show and 5 for later ones, and starts again at each
// show. The "videos" counter has a threshold of -100, so the small negative values in these tests
// never block a show; it is there to make decrements and the entry reset visible.
const char* kCounted = R"({"entryEnabled": true, "showTriggers": ["trigger_interstitial"], "counters": [
    {"name": "gameplay", "triggers": ["counter_gameplay"], "firstCounter": 3, "counter": 5,
     "comparison": ">=", "resetOnShow": true},
    {"name": "videos", "triggers": [], "firstCounter": -100, "counter": -100, "comparison": ">=",
     "decrementedByRewardedVideo": true, "resetOnEntryShow": true}]})";

// Combines the counted configuration with a module that the tests can inspect. Both are in place
// before a test calls Settle().
class ShowRules : public ads_test::AdRig {
protected:
    void SetUp() override {
        AdRig::SetUp();
        subConfig = kCounted;
        ModuleManager::RegisterModule("QEL.Ads.Internal.AdMobManager", [this] { return module; });
    }
    std::shared_ptr<ShowingModule> module = std::make_shared<ShowingModule>();
};

// The counter reaches 3 at race 3, which shows and resets it. Races 4 to 8 bring it to 5 for the
// second show, and race 9 leaves it at 1.
TEST_F(ShowRules, TheFirstInterstitialComesAfterTheThirdRaceAndTheNextFiveRacesLater) {
    MyAdManager& ads = Settle();
    std::vector<bool> offered;
    for (int race = 1; race <= 9; ++race) {
        ads.StartGameplay();
        offered.push_back(ads.ShowInGameInterstitial("trigger_interstitial"));
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true, false, false, false, false, true, false}));
    EXPECT_EQ(module->interstitialShows, 2);
    EXPECT_EQ(ads.configHandlerComponent()->GetCounterValue("gameplay"), 1) << "reset at each show";
    EXPECT_TRUE(ads.configHandlerComponent()->firstGameInterstitialShown);
}

struct RefusalCase {
    const char* name;
    std::function<void(ShowingModule&)> arrange;
    const char* trigger;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
// Adds a parameter to the ShowRules fixture, so the refusal rows start from the same configuration
// and a loaded interstitial.
class ShowRefusal : public ShowRules, public ::testing::WithParamInterface<RefusalCase> {};

// Each row breaks one condition of an otherwise allowed show and expects no side effects from the
// refusal.
TEST_P(ShowRefusal, NoInterstitialIsShownAndTheCountersStay) {
    MyAdManager& ads = Settle();
    // Three races satisfy firstCounter, so the counters would allow the show and the refusal must
    // come from the row's own condition.
    for (int race = 0; race < 3; ++race) ads.StartGameplay();
    GetParam().arrange(*module);
    EXPECT_FALSE(ads.ShowInGameInterstitial(GetParam().trigger));
    EXPECT_EQ(module->interstitialShows, 0);
    // A refused show must not use up the count: it stays at 3, so the races already driven still
    // count for the next attempt.
    EXPECT_EQ(ads.configHandlerComponent()->GetCounterValue("gameplay"), 3);
    EXPECT_FALSE(ads.configHandlerComponent()->firstGameInterstitialShown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowRefusal,
    ::testing::Values(
        RefusalCase{"an unlisted trigger", [](ShowingModule&) {}, "game_exit"},
        RefusalCase{"offline", [](ShowingModule&) { sdk::android::ConnectivityPlugin::SetConnected(false); },
                    "trigger_interstitial"},
        RefusalCase{"no interstitial loaded", [](ShowingModule& m) { m.interstitialLoaded = false; },
                    "trigger_interstitial"}),
    testing_support::CaseName{});

// Two shows lower "videos" from 0 to -2 although no video is loaded. Once offline, a third call
// neither reaches the module nor changes the counter.
TEST_F(ShowRules, ARewardedShowLowersItsCountersWithoutAVideoAndOfflineNothingHappens) {
    MyAdManager& ads = Settle();
    auto& handler = *ads.configHandlerComponent();
    EXPECT_FALSE(ads.IsRewardedVideoReady(1));
    ads.ShowRewardedVideo(1);
    ads.ShowRewardedVideo(1);
    EXPECT_EQ(module->shown, (std::vector<int>{1, 1})) << "asked without a readiness test";
    EXPECT_EQ(handler.GetCounterValue("videos"), -2) << "and lowered below 0";
    // Set after the two shows, so the unchanged size and counter below are due to the connection
    // alone.
    sdk::android::ConnectivityPlugin::SetConnected(false);
    ads.ShowRewardedVideo(1);
    EXPECT_EQ(module->shown.size(), 2u);
    EXPECT_EQ(handler.GetCounterValue("videos"), -2);
}

TEST_F(ShowRules, TheEntryInterstitialResetsItsCountersAndLeavesTheFirstInGameMarkAlone) {
    MyAdManager& ads = Settle();
    // Lowers "videos" to -1 first; otherwise the reset to 0 by the entry show could not be told
    // from an untouched counter.
    ads.ShowRewardedVideo(1);
    EXPECT_TRUE(ads.CanFetchToShowEntryInterstitial());
    EXPECT_TRUE(ads.CanShowEntryInterstitial());
    EXPECT_TRUE(ads.TryShowEntryInterstitial());
    EXPECT_EQ(module->interstitialShows, 1);
    EXPECT_EQ(ads.configHandlerComponent()->GetCounterValue("videos"), 0);
    // This mark belongs to in-game shows, so an entry show must leave it unset.
    EXPECT_FALSE(ads.configHandlerComponent()->firstGameInterstitialShown);
    // Without a loaded ad the two questions part: fetching one for the entry is still allowed, but
    // showing it is refused.
    module->interstitialLoaded = false;
    EXPECT_TRUE(ads.CanFetchToShowEntryInterstitial());
    EXPECT_FALSE(ads.TryShowEntryInterstitial());
}

}  // namespace
