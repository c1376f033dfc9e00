// Choosing the country group and the sub-configuration, the counters and their store, the run
// and foreground-time counts, and the configuration data that must never stop a start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "game/ads/mediation/AdConfigHandler.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/AdSetupError.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::AdParameters;
using QEL::Ads::Internal::AdConfig;
using QEL::Ads::Internal::AdConfigHandler;
using QEL::Ads::Internal::AdCounterStatus;

// Parses a test's configuration and reports a broken one with the parser's reason and the text.
// The check does not stop the test: the empty configuration returned lets the caller go on to its
// own checks.
AdConfig Config(const std::string& text) {
    std::string why;
    auto config = AdConfig::FromJson(text, &why);
    EXPECT_TRUE(config) << why << "\n" << text;
    return config ? *config : AdConfig{};
}

// Puts a configuration and a locale straight into a handler, past the download, and then runs the
// calls the manager would make. The counters' store is the AdM_Counters text in the preferences,
// so a test can prepare it beforehand and read it raw afterwards.
class HandlerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Offline: the downloader is finished at once and fetches nothing.
        AdParameters::current.isConnected = [] { return false; };
    }
    AdConfigHandler& Handler(const std::string& configText, const std::string& locale = "en-GB") {
        engine::GameObject& parent = engine::GameObject::Create("AdManager");
        // The parent object carries the handler in the engine's scene. No sub-configuration is
        // chosen yet; that takes RefreshSubConfig or LoadAdPrefs.
        handler = AdConfigHandler::Create(parent);
        handler->config = Config(configText);
        handler->currentLocale = locale;
        return *handler;
    }
    // What the manager does at its start with the preferences store.
    AdConfigHandler& Started(const std::string& configText, const std::string& locale = "en-GB") {
        AdConfigHandler& h = Handler(configText, locale);
        // The first choice is made while no counters are loaded. LoadAdPrefs then brings them in
        // and chooses again with their real values, and the run is counted last, so that 1 is
        // added to the stored count and not lost under it.
        h.RefreshSubConfig();
        h.LoadAdPrefs();
        h.IncrementSessionCounter();
        return h;
    }
    // The raw text, not parsed, so tests can also check the form in which it was written.
    std::string Stored() const { return engine::Preferences::GetString("AdM_Counters"); }

    AdConfigHandler* handler = nullptr;
};

// ---- the country group

struct GroupCase {
    const char* name;
    const char* locale;
    std::vector<std::vector<std::string>> groups;
    // The index into groups, or -1 when none fits.
    int chosen;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
// FindCountryGroup is static and works on a plain configuration, so this table runs without the
// engine fixture.
class GroupChoice : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupChoice, TakesTheFirstFittingGroup) {
    AdConfig config;
    for (const auto& countries : GetParam().groups) {
        // One group for each inner list, in the table's order, because that order decides between
        // groups that fit equally well.
        config.countryGroups.emplace_back();
        config.countryGroups.back().countries = countries;
    }
    EXPECT_EQ(AdConfigHandler::FindCountryGroup(config, GetParam().locale), GetParam().chosen);
}

// An exact locale wins wherever it stands: en-GB picks index 1 behind a group for all. Failing
// that, the first group that names all or another language of the same country is taken, whichever
// comes earlier. A locale not written as en-GB, such as en or en_GB, fits all and nothing else,
// not even a group listing that very text.
INSTANTIATE_TEST_SUITE_P(
    Table, GroupChoice,
    ::testing::Values(
        GroupCase{"all before another language of the country", "en-GB", {{"en-US"}, {"all"}, {"de-GB"}}, 1},
        GroupCase{"another language of the country before all", "en-GB", {{"en-US"}, {"de-GB"}, {"all"}}, 1},
        GroupCase{"the exact locale before a suffix", "en-GB", {{"de-GB"}, {"fr-FR", "en-GB"}}, 1},
        GroupCase{"the exact locale before all", "en-GB", {{"all"}, {"en-GB"}}, 1},
        GroupCase{"no fitting group", "en-GB", {{"en-US"}, {"de-DE"}}, -1},
        GroupCase{"two letters take all", "en", {{"en-GB"}, {"all"}}, 1},
        GroupCase{"two letters without all", "en", {{"en-GB"}, {"en"}}, -1},
        GroupCase{"an underscore form takes all", "en_GB", {{"en_GB"}, {"all"}}, 1},
        GroupCase{"no groups", "en-GB", {}, -1}),
    testing_support::CaseName{});

TEST_F(HandlerTest, WithoutAGroupTheEarlierChoiceStaysAndWithoutAnyEveryQueryIsFalse) {
    AdConfigHandler& h = Handler(R"({"countryGroups": [{"countries": ["de-DE"]}]})");
    h.RefreshSubConfig();
    EXPECT_FALSE(h.currentCountryGroup);
    // Each query has to cope with a missing choice, since game code may ask at any time; the
    // answer is no rather than a failure.
    EXPECT_FALSE(h.IsConfigReady());
    EXPECT_FALSE(h.AreAllCountersSatisfied());
    EXPECT_FALSE(h.CanShowIngameInterstitial("trigger_interstitial"));
    EXPECT_FALSE(h.IsEntryInterstitialEnabled());
    EXPECT_FALSE(h.AreAnyIngameInterstitialsActive());
    // Without a sub-configuration nothing says which counters belong to a trigger, so none is
    // created.
    h.IncrementCountersForTrigger("counter_gameplay", 1);
    EXPECT_EQ(h.counterStatus.GetCounterCount(), 0) << "counter changes do nothing";

    h.currentLocale = "de-DE";
    h.RefreshSubConfig();
    // The group has no sub-configurations and names no default, and still default is chosen:
    // leaving defaultConfig out gives an empty one, unlike writing null for it.
    EXPECT_EQ(h.CurrentSubConfigName(), "default");
    h.currentLocale = "en-GB";
    // en-GB fits no group now. The result of the de-DE search is kept, so the name does not fall
    // back to none.
    h.RefreshSubConfig();
    EXPECT_EQ(h.CurrentSubConfigName(), "default") << "no group: the earlier choice stays";
    EXPECT_TRUE(h.IsConfigDownloaded());
}

// ---- the sub-configuration

constexpr const char* kTwoSubconfigs = R"({"countryGroups": [{"countries": ["all"], "subconfigs": [
    {"requiredCounters": [{"counterName": "gameplay", "value": 1, "condition": ">="}],
     "showTriggers": ["first"], "counters": [{"name": "per_run", "sessionOnly": true}]},
    {"requiredCounters": [{"counterName": "gameplay", "value": 0, "condition": "=="}],
     "showTriggers": ["second"], "counters": [{"name": "lasting"}]}],
    "defaultConfig": {"showTriggers": ["default"], "counters": [{"name": "per_run", "enabled": false}]}}]})";

// stored is the counters' text at the start and chosen the name expected once it is loaded.
struct SubCase {
    const char* name;
    const char* stored;
    const char* chosen;
};
void PrintTo(const SubCase& c, std::ostream* os) { *os << c.name; }
class SubConfigChoice : public HandlerTest, public ::testing::WithParamInterface<SubCase> {};

TEST_P(SubConfigChoice, TakesTheFirstThatHoldsAndFitsTheStoredScopes) {
    engine::Preferences::SetString("AdM_Counters", GetParam().stored);
    AdConfigHandler& h = Handler(kTwoSubconfigs);
    // RefreshSubConfig is left out on purpose of the test: loading the counters makes the choice
    // by itself, after their values and scopes are known.
    h.LoadAdPrefs();
    EXPECT_EQ(h.CurrentSubConfigName(), GetParam().chosen);
}

// Two things must hold: the required counters and the scopes. With gameplay unstored it reads 0,
// so >= 1 fails and == 0 picks the second. With gameplay 1 the first holds, but a lasting per_run
// in the store clashes with its per-run one, so the default is taken. In the last case the
// second's lasting and the default's disabled per_run both clash, and nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Table, SubConfigChoice,
    ::testing::Values(SubCase{"unstored counters read 0", "", "subconfig 2"},
                      SubCase{
                          "the first holds",
                          R"({"counters":{"gameplay":{"name":"gameplay","value":1,"sessionOnly":false}}})",
                          "subconfig 1"},
                      SubCase{"a scope conflict skips the first",
                              R"({"counters":{"gameplay":{"name":"gameplay","value":1,"sessionOnly":false},
                    "per_run":{"name":"per_run","value":0,"sessionOnly":false}}})",
                              "default"},
                      SubCase{"a disabled counter's scope counts too",
                              R"({"counters":{"gameplay":{"name":"gameplay","value":4,"sessionOnly":false},
                    "per_run":{"name":"per_run","value":0,"sessionOnly":false}}})",
                              "default"},
                      SubCase{"the first with matching scopes",
                              R"({"counters":{"gameplay":{"name":"gameplay","value":2,"sessionOnly":false},
                    "per_run":{"name":"per_run","value":0,"sessionOnly":true}}})",
                              "subconfig 1"},
                      SubCase{"none applies and the default conflicts",
                              R"({"counters":{"per_run":{"name":"per_run","value":0,"sessionOnly":true},
                    "lasting":{"name":"lasting","value":0,"sessionOnly":true}}})",
                              "none"}),
    testing_support::CaseName{});

TEST_F(HandlerTest, WithNoUsableSubConfigurationAndANullDefaultNothingIsChosen) {
    // The group lists no countries and is still chosen for en-GB, so a missing list means all.
    // gameplay reads 0 where 5 is required, and a default written as null is no fallback.
    AdConfigHandler& h = Handler(R"({"countryGroups": [{"defaultConfig": null, "subconfigs": [
        {"requiredCounters": [{"counterName": "gameplay", "value": 5}]}]}]})");
    h.RefreshSubConfig();
    // A group can be chosen without a sub-configuration; only both together make the configuration
    // ready.
    EXPECT_TRUE(h.currentCountryGroup);
    EXPECT_EQ(h.CurrentSubConfigName(), "none");
    EXPECT_FALSE(h.IsConfigReady());
}

TEST_F(HandlerTest, AChosenSubConfigurationCreatesItsEnabledCountersWithTheirScopes) {
    AdConfigHandler& h = Started(kTwoSubconfigs);
    ASSERT_EQ(h.CurrentSubConfigName(), "subconfig 2");
    // Nothing has raised this counter: the choice of the sub-configuration alone created it, with
    // the lasting scope that applies when sessionOnly is left out.
    ASSERT_TRUE(h.counterStatus.GetCounter("lasting", false));
    EXPECT_FALSE(h.counterStatus.GetCounter("lasting", false)->sessionOnly);
    EXPECT_NE(Stored().find("\"lasting\""), std::string::npos) << "saved, since the counters are loaded";
}

TEST_F(HandlerTest, TheThresholdIsTheFirstUntilTheRunsFirstInterstitialAndTheOtherAfter) {
    AdConfigHandler& h =
        Started(R"({"countryGroups": [{"subconfigs": [{"showTriggers": ["trigger_interstitial"],
        "counters": [{"name": "gameplay", "triggers": ["counter_gameplay"], "firstCounter": 3, "counter": 2}]}]}]})");
    // Both thresholds are met with the same value: 2 is below firstCounter 3, but reaches counter
    // 2 once the flag says that an interstitial was shown. The value itself does not change
    // between the checks.
    h.IncrementCountersForTrigger("counter_gameplay", 2);
    EXPECT_FALSE(h.CanShowIngameInterstitial("trigger_interstitial")) << "2 of the first 3";
    h.firstGameInterstitialShown = true;
    EXPECT_TRUE(h.CanShowIngameInterstitial("trigger_interstitial")) << "2 of 2 after the first";
    // Enough counted is not enough by itself; the trigger must also be among the showTriggers.
    EXPECT_FALSE(h.CanShowIngameInterstitial("game_exit"));
    EXPECT_TRUE(h.AreAnyIngameInterstitialsActive());
}

// ---- counter changes and the store

constexpr const char* kCounters =
    R"({"countryGroups": [{"subconfigs": [{"showTriggers": ["trigger_interstitial"],
    "counters": [
        {"name": "per_run", "sessionOnly": true, "triggers": ["a"], "resetOnShow": true},
        {"name": "lasting", "triggers": ["b"], "resetOnEntryShow": true, "decrementedByRewardedVideo": true},
        {"name": "off", "enabled": false, "triggers": ["a", "b"], "sessionOnly": true, "resetOnShow": true},
        {"name": "", "triggers": ["a", "b"], "resetOnShow": true}]}]}]})";

TEST_F(HandlerTest, APerRunTriggerWritesNothingAndALastingOneWritesAtOnce) {
    AdConfigHandler& h = Started(kCounters);
    const std::string before = Stored();
    // Started leaves everything written out, so unsaved changes seen later would have to come from
    // this test's own calls.
    ASSERT_FALSE(engine::Preferences::hasUnsavedChanges());
    h.IncrementCountersForTrigger("a", 2);
    // Trigger a is listed by per_run, by the disabled counter and by the nameless one, yet only
    // per_run is raised. It starts at 0 in each run, so writing it would be of no use.
    EXPECT_EQ(h.GetCounterValue("per_run"), 2);
    EXPECT_EQ(h.GetCounterValue("off"), 0) << "a disabled counter is not raised";
    EXPECT_EQ(Stored(), before) << "per run: nothing written";
    h.IncrementCountersForTrigger("b", 3);
    EXPECT_EQ(h.GetCounterValue("lasting"), 3);
    // The stored text is compared with name, value and scope in one piece, so it pins the order of
    // the fields as well.
    EXPECT_NE(Stored().find(R"("lasting":{"name":"lasting","value":3,"sessionOnly":false})"),
              std::string::npos)
        << Stored();
    EXPECT_FALSE(engine::Preferences::hasUnsavedChanges()) << "and flushed";
    // The lasting counter carries both flags, so a rewarded video takes 1 off, 3 to 2, and an
    // entry interstitial then puts it back to 0.
    h.DecrementCountersOnVideoShow();
    EXPECT_EQ(h.GetCounterValue("lasting"), 2);
    h.ResetCountersOnEntryShow();
    EXPECT_EQ(h.GetCounterValue("lasting"), 0);
    // The names come in alphabetical order, though the configuration lists per_run before lasting;
    // session comes from counting the run.
    EXPECT_EQ(h.counterStatus.GetAllCounterNames(),
              (std::vector<std::string>{"lasting", "per_run", "session"}))
        << "the disabled one is not made, the nameless one skipped";
}

TEST_F(HandlerTest, ADisabledPerRunCounterResetByAShowIsCreatedPerRunAndKeepsItsSubConfiguration) {
    AdConfigHandler& h = Started(kCounters);
    ASSERT_EQ(h.CurrentSubConfigName(), "subconfig 1");
    ASSERT_FALSE(h.counterStatus.CounterExists("off")) << "disabled: not made by the choice";
    // The reset goes by resetOnShow and does not ask whether a counter is enabled, so it creates
    // the missing one in order to set it to 0.
    h.ResetCountersOnIngameShow();
    ASSERT_TRUE(h.counterStatus.GetCounter("off", false));
    EXPECT_TRUE(h.counterStatus.GetCounter("off", false)->sessionOnly) << "its configured scope";
    // Saving and loading makes the choice again against the stored scopes. Had the reset created
    // the counter as lasting, it would clash with its own sessionOnly setting and rule out
    // subconfig 1.
    h.SaveAdPrefs();
    h.LoadAdPrefs();
    EXPECT_EQ(h.CurrentSubConfigName(), "subconfig 1") << "not locked out by its own counter";
}

TEST_F(HandlerTest, PerRunCountersAreZeroAfterEveryLoadAndLastingOnesKeepTheirValue) {
    // The 7 in the store belongs to an earlier run and must not count in this one, while the
    // lasting 5 carries on.
    engine::Preferences::SetString("AdM_Counters",
                                   R"({"counters":{"per_run":{"name":"per_run","value":7,"sessionOnly":true},
                                   "lasting":{"name":"lasting","value":5,"sessionOnly":false}}})");
    AdConfigHandler& h = Started(kCounters);
    EXPECT_EQ(h.GetCounterValue("per_run"), 0);
    EXPECT_EQ(h.GetCounterValue("lasting"), 5);
    EXPECT_EQ(h.GetCounterValue("session"), 1);
    // Asking for a name nobody declared gives 0, the same as a counter that was never raised.
    EXPECT_EQ(h.GetCounterValue("missing"), 0);
    EXPECT_FALSE(h.counterStatus.CounterExists("missing")) << "reading creates nothing";
}

TEST_F(HandlerTest, TheRunIsCountedOnceAndSavedInTheStoredForm) {
    AdConfigHandler& h = Started(R"({})");
    // Started has already counted this run, so the second call has no effect and the value stays
    // 1.
    h.IncrementSessionCounter();
    // Compared as a whole, since this is the form later runs must be able to read: no blanks, each
    // counter under its own name, and name, value and scope in that order.
    EXPECT_EQ(Stored(), R"({"counters":{"session":{"name":"session","value":1,"sessionOnly":false}}})");
    Restart();
    // Set again for the new run, so that its downloader too finishes without a request.
    AdParameters::current.isConnected = [] { return false; };
    // The restarted run loads the stored 1 and counts itself, which gives 2; the once-a-run mark
    // does not carry over.
    EXPECT_EQ(Started(R"({})").GetCounterValue("session"), 2);
}

struct BadStoreCase {
    const char* name;
    const char* stored;
};
void PrintTo(const BadStoreCase& c, std::ostream* os) { *os << c.name; }
// A player's store may be damaged in many ways, and none of them may keep the game from starting
// or from counting the run.
class BadCounterStore : public HandlerTest, public ::testing::WithParamInterface<BadStoreCase> {};

TEST_P(BadCounterStore, StartsEmptyAndStillCountsTheRun) {
    engine::Preferences::SetString("AdM_Counters", GetParam().stored);
    AdConfigHandler& h = Started(kCounters);
    // A store that cannot be read still counts as loaded, with no counters in it. The run is then
    // the first one counted.
    EXPECT_TRUE(h.prefsLoaded);
    EXPECT_EQ(h.GetCounterValue("session"), 1);
    EXPECT_EQ(h.GetCounterValue("lasting"), 0);
}

// Some are no JSON, others are well-formed but break the rules for a counter: a value must be a
// number, a name must be there, and it must match the key it stands under. The 5 must not come
// through from any of them.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCounterStore,
    ::testing::Values(
        BadStoreCase{"not JSON", "counters=3"}, BadStoreCase{"cut short", R"({"counters":{"la)"},
        BadStoreCase{"a text for a value",
                     R"({"counters":{"lasting":{"name":"lasting","value":"5","sessionOnly":false}}})"},
        BadStoreCase{"a nameless counter", R"({"counters":{"lasting":{"value":5,"sessionOnly":false}}})"},
        BadStoreCase{"a counter under another name",
                     R"({"counters":{"lasting":{"name":"x","value":5,"sessionOnly":false}}})"}),
    testing_support::CaseName{});

// ---- configuration data that must never stop a start

TEST_F(HandlerTest, ASubConfigurationDeclaringTheRunCountersPerRunIsSkippedOnAnEmptyStore) {
    // session and session_time are the handler's own and have to be lasting. A configuration that
    // declares either per run would clash with them later, so the first two are passed over
    // although the empty store holds nothing to clash with yet.
    const char* text = R"({"countryGroups": [{"subconfigs": [
        {"showTriggers": ["x"], "counters": [{"name": "session", "sessionOnly": true}]},
        {"showTriggers": ["y"], "counters": [{"name": "session_time", "sessionOnly": true}]},
        {"showTriggers": ["z"], "counters": [{"name": "gameplay"}]}]}]})";
    AdConfigHandler* h = nullptr;
    // The macro takes a statement, and a reference could not be set inside it, hence the pointer.
    ASSERT_NO_THROW(h = &Started(text));
    EXPECT_EQ(h->CurrentSubConfigName(), "subconfig 3");
    EXPECT_FALSE(h->counterStatus.GetCounter("session", false)->sessionOnly);
    EXPECT_EQ(h->GetCounterValue("session"), 1);
    // The second start matters because session is now in the store, so its scope is checked
    // against real data.
    Restart();
    AdParameters::current.isConnected = [] { return false; };
    ASSERT_NO_THROW(Started(text)) << "and the next start too";
}

TEST_F(HandlerTest, AStoredPerRunSessionCounterBecomesLasting) {
    // A store whose scope for session is the wrong one. Loading zeroes the per-run value 4, the
    // counter is made lasting, and counting the run gives 1, not 5.
    engine::Preferences::SetString(
        "AdM_Counters", R"({"counters":{"session":{"name":"session","value":4,"sessionOnly":true}}})");
    AdConfigHandler* h = nullptr;
    ASSERT_NO_THROW(h = &Started(R"({})"));
    EXPECT_EQ(h->GetCounterValue("session"), 1) << "a per-run value is not kept";
    EXPECT_FALSE(h->counterStatus.GetCounter("session", false)->sessionOnly);
}

TEST(AdCounterStatusTest, ChangingACountersScopeIsASetUpError) {
    AdCounterStatus status;
    status.EnsureCounterCreated("gameplay", true);
    // Asking again with the same scope is harmless, so several sub-configurations may share a
    // counter.
    EXPECT_NO_THROW(status.EnsureCounterCreated("gameplay", true));
    // A try block instead of EXPECT_THROW, because the message is checked too: it has to name the
    // counter and both scopes, as it is what a configuration's writer gets to see.
    try {
        status.EnsureCounterCreated("gameplay", false);
        FAIL() << "no set-up error";
    } catch (const QEL::Ads::Internal::AdSetupError& e) {
        EXPECT_STREQ(
            e.what(),
            "Ad config exception! Attempting to change scope of a counter: gameplay from True to False");
    }
    // The question that can be asked before EnsureCounterCreated without risking the error: true
    // for a new name, false for a name that exists with the other scope.
    EXPECT_TRUE(status.CounterExistsOrCanBeCreated("other", false));
    EXPECT_FALSE(status.CounterExistsOrCanBeCreated("gameplay", false));
    EXPECT_EQ(status.GetCounter("gameplay", false)->ToString(),
              "[AdCounter: name=gameplay, value=0, sessionOnly=True]");
    EXPECT_FALSE(AdCounterStatus::FromJson(""));
}

TEST(AdCounterStatusTest, TheLastingCloneSharesItsRecordsAndValuesCopyOver) {
    AdCounterStatus status;
    // Raising an unknown name creates it with the lasting scope, which is why this one is kept in
    // the clone and the per-run one is left out.
    status.IncrementCounter("kept", 3);
    status.EnsureCounterCreated("dropped", true);
    AdCounterStatus clone = status.GetCloneWithLifetimeValues();
    EXPECT_EQ(clone.GetAllCounterNames(), std::vector<std::string>{"kept"});
    // The clone has its own list but not its own counters: raising kept from 3 to 4 there shows in
    // status as well. Code that needs an independent copy must not use the clone for it.
    clone.IncrementCounter("kept", 1);
    EXPECT_EQ(status.GetCounterValue("kept"), 4) << "the same record";
    AdCounterStatus other;
    // Goes the other way, into a status with no counters yet: the missing one is added along with
    // its value.
    other.SetValuesFrom(status);
    EXPECT_EQ(other.GetCounterValue("kept"), 4);
    EXPECT_TRUE(other.HasAnyCounters());
}

// ---- the frame step

TEST_F(HandlerTest, NinetySecondsFromTheFirstSceneAddNinetyOne) {
    // Four frames make one second, and a quarter is exact in binary, so the sums below have no
    // rounding error.
    clock().SetFrameDelta(0.25);
    AdConfigHandler& h = Started(R"({})");
    // Ten seconds pass while no scene is loaded; neither they nor a part of a second carries over.
    Step(40);
    EXPECT_EQ(h.GetCounterValue("session_time"), 0) << "nothing before the first scene";
    h.firstSceneLoaded = true;
    // This frame adds the first 1 to the counter at once but nothing to the duration, which is why
    // the two end at 91 and 90.
    Step(1);  // the frame the scene loaded on
    // 360 frames of a quarter second are 90 s, adding 90 to the counter and 90.0 to the duration.
    Step(4 * 90);
    EXPECT_EQ(h.GetCounterValue("session_time"), 91);
    EXPECT_FLOAT_EQ(h.sessionDurationInfo.duration, 90.0f);
    EXPECT_NE(Stored().find("session_time"), std::string::npos) << "saved on the first counted frame";
}

TEST_F(HandlerTest, AStalledFrameCountsOneSecondAtMost) {
    AdConfigHandler& h = Started(R"({})");
    h.firstSceneLoaded = true;
    // The first frame counts its one second at once and the second adds 1/60 s to the duration,
    // not enough for another count.
    Step(2);
    const int before = h.GetCounterValue("session_time");
    // A frame of ten seconds, as after a long load or a stay in the background, is cut to 1 s. The
    // duration becomes 1 + 1/60 and the counter goes up by 1, not by 10.
    clock().Advance(10.0);
    Step(1);
    EXPECT_EQ(h.GetCounterValue("session_time"), before + 1);
    EXPECT_NEAR(h.sessionDurationInfo.duration, 1.0f + 1.0f / 60.0f, 1e-4f);
    h.SetSessionDurationEnabled(false);
    // Two seconds of frames would have raised the counter if the switch were still on.
    Step(120);
    EXPECT_EQ(h.GetCounterValue("session_time"), before + 1) << "switched off";
}

TEST_F(HandlerTest, TheTimingsSetTheIncrementRoundedHalfToEven) {
    AdConfigHandler& h = Handler(R"({})");
    // The counter holds whole numbers, so the interval's length is rounded to get the increment:
    // 2.5 goes down to 2 and 3.5 up to 4, both to the even neighbour. The other two values are
    // kept as given.
    h.SetSessionDurationTimings(2.5f, 30.0f, 10.0f);
    EXPECT_EQ(h.sessionDurationInfo.timeUnitsToIncrement, 2);
    EXPECT_EQ(h.sessionDurationInfo.configRefreshTime, 30.0f);
    EXPECT_EQ(h.sessionDurationInfo.saveTime, 10.0f);
    h.SetSessionDurationTimings(3.5f, 30.0f, 10.0f);
    EXPECT_EQ(h.sessionDurationInfo.timeUnitsToIncrement, 4);
}

// ---- custom storage and the status text

TEST_F(HandlerTest, CustomStorageIsSkippedUntilReadyThenUsedUnderTheKey) {
    // The two functions note each key they are called with, so the test can tell how often and
    // under which name the handler used them.
    std::vector<std::string> saved;
    std::vector<std::string> asked;
    AdConfigHandler& h = Handler(R"({})");
    h.SetCustomPrefsMethods(
        [&](const std::string& key, const std::string&) { saved.push_back(key); },
        [&](const std::string& key) {
            asked.push_back(key);
            return std::string(
                R"({"counters":{"session":{"name":"session","value":9,"sessionOnly":false}}})");
        });
    // With custom functions set and prefsReady still false, loading and saving both return without
    // calling them, and the counters do not count as loaded. A later load can therefore still
    // succeed.
    h.LoadAdPrefs();
    h.SaveAdPrefs();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(h.prefsLoaded);
    h.prefsReady = true;
    h.LoadAdPrefs();
    // The stored 9 becomes 10 and is saved once; loading alone saved nothing, as the single entry
    // in saved shows.
    h.IncrementSessionCounter();
    EXPECT_EQ(asked, std::vector<std::string>{"AdM_Counters"});
    EXPECT_EQ(saved, std::vector<std::string>{"AdM_Counters"});
    EXPECT_EQ(h.GetCounterValue("session"), 10);
    EXPECT_FALSE(engine::Preferences::HasKey("AdM_Counters")) << "not the preferences";
}

TEST_F(HandlerTest, TheStatusTextMarksScopesAndResults) {
    AdConfigHandler& h = Started(kCounters);
    engine::Preferences::Save();
    // Raised directly and declared by no counter of the configuration, so the text has to list it
    // as unused instead of leaving it out.
    h.counterStatus.IncrementCounter("stray", 1);
    const std::string text = h.GetDebugString();
    // In the marks, s stands for a per-run and g for a lasting counter, e for an enabled and !e
    // for a disabled one. With no threshold given it is 0, so 0>=0 holds for both enabled
    // counters.
    for (const char* part :
         {"group all, chosen subconfig 1", "[s][e] per_run 0>=0 true", "[g][e] lasting 0>=0 true",
          "[s][!e] off", "unused [AdCounter: name=stray, value=1, sessionOnly=False]"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace
