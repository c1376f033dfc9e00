/*
 * Checks how replies reach the player's profile and what else follows from them. SetUp starts
 * FbManager against the local backend, signs a user in and installs the shipped profile, after
 * which the mirror is listening. Most tests then raise FbClientActions events directly and compare
 * Prefs::data, the sent analytics and Effects, which reports side effects and resets its own
 * baselines; two go through FbFunctions to check the order of steps within a call. The profile and
 * the event logs are shared state, so a test that loops over cases clears what it is about to
 * count.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/backend/LocalMirror.h"
#include "game/backend/Replies.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/menus/divisions/GlobalRanksMenuController.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/sound/SoundsController.h"
#include "sdk/auth/Auth.h"
#include "sdk/backend/Analytics.h"
#include "sdk/social/Social.h"
#include "tests/game/backend/BackendTestSupport.h"

namespace {

using QEL::Firebase::FbManager;
using QEL::Firebase::LocalMirror;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::CallSteps;
using QEL::Firebase::Core::FbFunctions;
namespace Replies = QEL::Firebase::Core::Replies;

class LocalMirrorTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The backend is up and a user is signed in, so the mirror can take that user's id.
        bool up = false;
        // The callback writes to a local by reference, so startup has to finish within SetUp. The
        // loop below allows 30 deliveries, and a start that never completes fails the assertion
        // instead of hanging.
        FbManager::Instance().Init([&] { up = true; }, nullptr);
        for (int i = 0; i < 30 && !up; ++i) Deliver();
        ASSERT_TRUE(up);
        sdk::auth::Auth::DefaultInstance().SetCurrentUser(sdk::auth::User{"mirror-user", false, "playgames"});
        // The boot scene's interface sounds.
        auto* controller = engine::GameObject::Create("SoundsController").AddComponent<SoundsController>();
        controller->fxList = std::make_shared<SoundKeeper>();
        controller->fxList->clips.push_back(
            {"upgrade_part", engine::AudioClip::Create("upgrade_part", 0.5f), 1.0f});
        Prefs::data = ShippedProfile();
        // Comes last so that reports and sounds caused by the setup are not counted as a test's
        // own.
        ClearEffects();
    }

    // What the mirror made the rest of the game do since the last look: the own player id
    // taken from the signed-in user, the league report sent to the social network (the
    // last sent league is forgotten before each look, so every report sends), the global
    // ranks marked for a refresh, and the sounds played.
    std::vector<std::string> Effects() {
        std::vector<std::string> out;
        // ClearEffects blanked this entry, so finding the id means it was written since the last
        // look.
        if (Prefs::Get("ClientID", std::string()) == "mirror-user") out.push_back("player id");
        const auto events = sdk::social::Social::Instance().appEvents();
        for (std::size_t i = leagueReportsSeen; i < events.size(); ++i)
            if (events[i].name == "unlock_league") out.push_back("social league report");
        leagueReportsSeen = events.size();
        if (GlobalRanksMenuController::canRefreshTrigger) out.push_back("ranks refresh");
        const auto& played = engine::Engine::Current().GetSystem<engine::AudioSystem>().played();
        for (std::size_t i = soundsSeen; i < played.size(); ++i) out.push_back("sound " + played[i].clip);
        soundsSeen = played.size();
        // Looking also resets, so a second call straight after returns an empty list.
        ClearEffects();
        return out;
    }
    void ClearEffects() {
        Prefs::Set("ClientID", std::string());
        Prefs::Set("fb_event_last_league", -1);
        leagueReportsSeen = sdk::social::Social::Instance().appEvents().size();
        GlobalRanksMenuController::canRefreshTrigger = false;
        soundsSeen = engine::Engine::Current().GetSystem<engine::AudioSystem>().played().size();
    }
    // Looks up the installed profile at every use and assumes there is one. A reference kept by a
    // test stays with the old object once a reply installs a new profile.
    PrefsData& profile() { return *Prefs::data; }
    // Returns the whole sink and, unlike Effects, consumes nothing; a test that loops over cases
    // has to call ClearEvents itself.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : sdk::backend::Analytics::events()) out.push_back(e.name);
        return out;
    }

    std::size_t soundsSeen = 0;
    std::size_t leagueReportsSeen = 0;
};

TEST_F(LocalMirrorTest, EveryListenerAfterTheMirrorAlreadyReadsTheNewProfile) {
    // A screen that subscribes after the client object exists, as every screen does.
    std::vector<float> seenByScreen;
    auto screen = FbClientActions::OnDownloadUserData.Subscribe([&](std::shared_ptr<PrefsData> p) {
        // The -1 stands out if the mirror has not yet installed the delivered object. The pointers
        // are compared, so an equal copy would not pass.
        seenByScreen.push_back(Prefs::data == p ? Prefs::data->soft : -1.0f);
    });
    auto currencyScreen = FbClientActions::OnUpdateCurrencySuccess.Subscribe(
        [&](const Currency&) { seenByScreen.push_back(Prefs::data->hard); });

    rig->backend->On("OnPlayerLoginV3").Reply(R"({"soft":321,"hard":4})");
    std::shared_ptr<PrefsData> delivered;
    FbFunctions::PlayerLogin([&](std::shared_ptr<PrefsData> p) { delivered = p; }, nullptr);
    Deliver();
    EXPECT_EQ(Prefs::data, delivered);
    // Currency lists hard before soft, so 55 is the hard total that the screen reads back from the
    // profile.
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{55.0f, 1.0f, 0});
    EXPECT_EQ(seenByScreen, (std::vector<float>{321.0f, 55.0f}));
}

TEST_F(LocalMirrorTest, AListenerAheadOfTheMirrorIsReported) {
    // Drops the subscriptions made in SetUp, which lets the listener below get in ahead of a newly
    // subscribed mirror.
    engine::RunStaticResets();
    auto early = FbClientActions::OnEquipBikePartSuccess.Subscribe([](const BikePart&) {});
    engine::LogCapture log;
    auto bag = LocalMirror::Subscribe();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnEquipBikePartSuccess"));
    // The error does not stop the mirror, which still hands back its 20 subscriptions.
    EXPECT_EQ(bag.size(), 20u);
}

TEST_F(LocalMirrorTest, InstallingAProfileFixesACompletedTutorialAndTakesThePlayerId) {
    struct Case {
        bool completed;
        int step;
        int installedStep;
    };
    // A completed tutorial is lifted to step 21 if it is below that, so 7 and 20 become 21 while
    // 25 stays. An unfinished one keeps its step 7.
    for (const auto& c : {Case{true, 7, 21}, Case{true, 20, 21}, Case{true, 25, 25}, Case{false, 7, 7}}) {
        SCOPED_TRACE(testing::Message() << c.completed << " " << c.step);
        ClearEffects();
        auto p = std::make_shared<PrefsData>();
        p->mvpTutorialCompleted = c.completed;
        p->currentTutorialStep = c.step;
        FbClientActions::OnDownloadUserData.Raise(p);
        EXPECT_EQ(Prefs::data, p);
        EXPECT_EQ(profile().currentTutorialStep, c.installedStep);
        EXPECT_EQ(Effects(), (std::vector<std::string>{"player id"}));
    }
    auto kept = Prefs::data;
    FbClientActions::OnDownloadUserData.Raise(nullptr);
    EXPECT_EQ(Prefs::data, kept);
}

TEST_F(LocalMirrorTest, RewardRepliesPassTheirProfileOnToEveryListener) {
    std::vector<std::shared_ptr<PrefsData>> heard;
    int playerIdsTaken = 0;
    auto screen = FbClientActions::OnDownloadUserData.Subscribe([&](std::shared_ptr<PrefsData> p) {
        heard.push_back(p);
        EXPECT_EQ(Prefs::data, p) << "the mirror installed it before the screen heard of it";
        // Effects blanks the stored id on each look, so a count of 4 needs the mirror to take the
        // id anew for each profile, before this listener runs.
        if (Effects() == std::vector<std::string>{"player id"}) ++playerIdsTaken;
    });
    auto Fresh = [] {
        auto p = std::make_shared<PrefsData>();
        p->mvpTutorialCompleted = true;
        p->currentTutorialStep = 3;
        return p;
    };
    auto daily = Fresh(), adDaily = Fresh(), pack = Fresh(), division = Fresh();
    // These four events carry a profile inside a larger reply, and the mirror raises
    // OnDownloadUserData with it. The profile then gets the same treatment as a downloaded one,
    // which is why step 3 comes out as 21 below.
    FbClientActions::OnCollectDailyRewardSuccess.Raise(CollectRewardData{daily, {}});
    FbClientActions::OnCollectAdDailyRewardSuccess.Raise(CollectAdDailyRewardData{adDaily, {}});
    SpecialPackPurchaseReturnData packReply;
    packReply.userData = pack;
    FbClientActions::OnBuySpecialPackSuccess.Raise(packReply);
    FbClientActions::OnReceiveRewardsSuccess.Raise(RewardsReturnData{division, {}});
    ASSERT_EQ(heard, (std::vector<std::shared_ptr<PrefsData>>{daily, adDaily, pack, division}));
    for (const auto& p : heard) EXPECT_EQ(p->currentTutorialStep, 21);
    EXPECT_EQ(playerIdsTaken, 4);

    // A reply that carries no profile keeps the one in place.
    FbClientActions::OnCollectDailyRewardSuccess.Raise(CollectRewardData{nullptr, {}});
    EXPECT_EQ(Prefs::data, division);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(LocalMirrorTest, CrateOpeningsInstallTheirProfileAsItComes) {
    for (bool withHard : {false, true}) {
        ClearEffects();
        auto p = std::make_shared<PrefsData>();
        p->mvpTutorialCompleted = true;
        p->currentTutorialStep = 5;
        OpenLootboxReturnData reply{p, {}};
        (withHard ? FbClientActions::OnOpenLootboxWithHardSuccess : FbClientActions::OnOpenLootboxSuccess)
            .Raise(reply);
        EXPECT_EQ(Prefs::data, p);
        // Unlike a downloaded profile, a crate profile is stored untouched: the tutorial is
        // complete, yet step 5 is not raised to 21, and no player id is taken.
        EXPECT_EQ(profile().currentTutorialStep, 5);
        EXPECT_TRUE(Effects().empty());
        auto kept = Prefs::data;
        FbClientActions::OnOpenLootboxSuccess.Raise(OpenLootboxReturnData{nullptr, {}});
        EXPECT_EQ(Prefs::data, kept);
    }
}

TEST_F(LocalMirrorTest, MatchRewardsAddTheCrateTheCurrencyTheRankAndTheLeague) {
    struct Case {
        const char* label;
        bool lostMatch;
        std::int32_t crate;
        std::int32_t maxBefore, maxAfter;
        std::size_t crates;
        std::vector<std::string> events;
    };
    // A crate with id 0 or 4 is added, while the negative ids -1 and -99 add none. The league
    // event appears only in the row where the maximum rises: going from 1 to 2 it is named with 2
    // plus one, league_unlock_3.
    const std::vector<Case> cases = {
        {"won, crate 4, league unlocked", false, 4, 1, 2, 1, {"league_unlock_3"}},
        {"won, no crate", false, -99, 1, 1, 0, {}},
        {"won, slots full", false, -1, 1, 1, 0, {}},
        {"lost, crate 0", true, 0, 0, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClearEffects();
        sdk::backend::Analytics::ClearEvents();
        // Starts from no list at all, so the check below also shows that the mirror creates one
        // even when the match gives no crate.
        profile().lootboxes.reset();
        profile().maxChampionship = c.maxBefore;
        MatchReward reward;
        reward.lootbox = Lootbox{false, c.crate, 0, 2};
        reward.currentSoft = 150;
        reward.currentRankPoints = 40;
        reward.userMaxChampionshop = c.maxAfter;
        (c.lostMatch ? FbClientActions::OnLostMatchSuccess : FbClientActions::OnFinishMatchSuccess)
            .Raise(reward);
        ASSERT_TRUE(profile().lootboxes.has_value());
        EXPECT_EQ(profile().lootboxes->size(), c.crates);
        if (c.crates) {
            EXPECT_EQ(profile().lootboxes->back().lootBoxId, c.crate);
        }
        EXPECT_FLOAT_EQ(profile().soft, 150.0f);
        EXPECT_EQ(profile().rankPoints, 40);
        EXPECT_EQ(profile().maxChampionship, c.maxAfter);
        EXPECT_EQ(Events(), c.events);
        // Expected on every row, the lost match and the unchanged leagues included.
        EXPECT_EQ(Effects(), (std::vector<std::string>{"social league report", "ranks refresh"}));
    }
}

TEST_F(LocalMirrorTest, PatchesSetTheFieldsTheirReplyCarries) {
    // Patches write into the installed object and do not replace it, so this reference stays valid
    // through the test.
    auto& p = profile();
    p.jumpEventBoughtAttempts = 2;

    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{7.0f, 800.0f, 0});
    EXPECT_FLOAT_EQ(p.hard, 7.0f);
    EXPECT_FLOAT_EQ(p.soft, 800.0f);
    EXPECT_EQ(p.jumpEventBoughtAttempts, 2) << "0 attempts means unchanged";
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{7.0f, 800.0f, 5});
    EXPECT_EQ(p.jumpEventBoughtAttempts, 5);

    FbClientActions::OnUpdateBoosters.Raise(BoostersReturnData{{3, 0, 9}, 1.0f, true});
    EXPECT_EQ(p.boostersCount, (std::vector<std::int32_t>{3, 0, 9}));

    std::vector<Lootbox> slots{Lootbox{true, 2, 99, 0}, Lootbox{false, 1, 0, 1}};
    FbClientActions::OnAddLootboxSuccess.Raise(slots);
    EXPECT_EQ(p.lootboxes->size(), 2u);
    // The replied list replaces the old one whole; an empty list therefore clears the slots.
    FbClientActions::OnStartOpeningLootboxSuccess.Raise({});
    EXPECT_TRUE(p.lootboxes->empty());

    BikePartsSoft upgrade;
    upgrade.soft = 420.0f;
    // Brakes sit at index 4 in bikeParts, so the entry is updated in place and the size stays at
    // 8.
    upgrade.parts.partType = PartType::brakes;
    upgrade.parts.partLevels = {3, 1};
    FbClientActions::OnUpgradeBikePartSuccess.Raise(upgrade);
    EXPECT_FLOAT_EQ(p.soft, 420.0f);
    EXPECT_EQ(p.bikeParts.size(), 8u);
    EXPECT_EQ(p.bikeParts[4].partLevels, (std::vector<std::int32_t>{3, 1}));
    // The sound being the only effect also shows that the currency, booster and crate patches
    // above had none.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"sound upgrade_part"}));

    // Equipping applies to the current preset: preset 2 gets part 6 and preset 0 keeps 0.
    p.currentPartsPreset = 2;
    FbClientActions::OnEquipBikePartSuccess.Raise(BikePart{PartType::fork, 6});
    EXPECT_EQ(p.bikeParts[2].CurrentEquipped(2), 6);
    EXPECT_EQ(p.bikeParts[2].CurrentEquipped(0), 0);

    EnterChampionshipResult entry{true, true, 2, 5, 10};
    FbClientActions::OnTryEnterChampionshipSuccess.Raise(entry);
    ASSERT_TRUE(FbManager::enterChampionshipResult.has_value());
    EXPECT_EQ(FbManager::enterChampionshipResult->mapId, 5);
    EXPECT_EQ(Events(), (std::vector<std::string>{"duels_start_3"}));
    EXPECT_EQ(sdk::social::Social::Instance().appEvents().back().name, "duels_start_3")
        << "sent to every sink";

    p.currentRide = 3;
    // Only an accepted entry counts as a ride, so false leaves 3 and true moves it to 4.
    FbClientActions::OnEnterChampionshipSuccess.Raise(false);
    EXPECT_EQ(p.currentRide, 3);
    FbClientActions::OnEnterChampionshipSuccess.Raise(true);
    EXPECT_EQ(p.currentRide, 4);

    FbClientActions::OnReceiveUserAdStreakDataSuccess.Raise(
        UserAdStreakData{{1, 1}, {0}, 638000000000000000});
    EXPECT_EQ(p.streakAdsWatched, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(p.streakRewardsClaimed, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(p.lastAdStreakDate, 638000000000000000);

    FbClientActions::OnWatchJumpEventAdSuccess.Raise(JumpEventWatchAdReturnData{2, 6, 1});
    EXPECT_EQ(p.jumpEventAdsWatched, 2);
    EXPECT_EQ(p.jumpEventFreeAttempts, 6);
    EXPECT_EQ(p.jumpEventAdAttemptsReceived, 1);

    FbClientActions::OnWatchBoostersAdSuccess.Raise(BoosterAdReturnData{3, "2026-12-28", 1, {1, 2, 3}});
    EXPECT_EQ(p.boostersAdsWatched, 3);
    EXPECT_EQ(p.boostersAdReset, "2026-12-28");
    EXPECT_EQ(p.boostersCount, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(LocalMirrorTest, PartRepliesForAPartTypeTheProfileLacks) {
    auto& p = profile();
    p.bikeParts.resize(3);  // frame, wheels, fork
    BikePartsSoft upgrade;
    // The shortened profile has no entry for this type, so the upgrade appends one and the size
    // goes from 3 to 4.
    upgrade.parts.partType = PartType::crankset;
    FbClientActions::OnUpgradeBikePartSuccess.Raise(upgrade);
    ASSERT_EQ(p.bikeParts.size(), 4u);
    EXPECT_EQ(p.bikeParts.back().partType, PartType::crankset);

    engine::LogCapture log;
    // Equipping, unlike upgrading, does not add a missing type: the list stays at 4 entries and a
    // warning is logged.
    FbClientActions::OnEquipBikePartSuccess.Raise(BikePart{PartType::cogset, 1});
    EXPECT_EQ(p.bikeParts.size(), 4u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "part type"));
}

TEST_F(LocalMirrorTest, PatchesBeforeAnyProfileChangeNothing) {
    Prefs::data.reset();
    engine::LogCapture log;
    // Each of the three patches finds no profile and logs one warning; none creates a profile to
    // write into.
    FbClientActions::OnUpdateCurrencySuccess.Raise(Currency{1, 2, 3});
    FbClientActions::OnFinishMatchSuccess.Raise(MatchReward{});
    FbClientActions::OnEnterChampionshipSuccess.Raise(true);
    EXPECT_FALSE(Prefs::data);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
}

// The order that makes the bookings right: an update compares the reply with the
// profile before the mirror writes the reply into it.
TEST_F(LocalMirrorTest, BookingsSeeTheOldProfileTheMirrorThenTheReplyAndTheCallbackTheResult) {
    profile().soft = 100.0f;
    rig->backend->On("OnFinishMatchV2")
        .Reply(
            R"({"lootbox":{"isActive":false,"lootBoxId":-99,"openDate":0,"lootboxIndex":0},)"
            R"("currentRankPoints":12,"rankPointsAdded":12,"currentSoft":150,"softAdded":50,"userMaxChampionshop":0})");
    float seenByCallback = 0;
    CallSteps<MatchReward> steps;
    steps.function = "OnFinishMatchV2";
    steps.payload = R"({"players":[]})";
    steps.parse = Replies::EngineParsed<MatchReward>;
    // Only the new total is passed, so the gain must be worked out from the profile: 150 against
    // 100 gives 50. The softAdded field of the reply plays no part.
    steps.analytics.push_back(
        [](const MatchReward& r) { AnalyticsManager::UpdateSoftValue(static_cast<float>(r.currentSoft)); });
    // The mirror listens to this event and writes 150 into the profile, so it has to come after
    // the booking and before the callback, which expects to read 150.
    steps.successEvent = [](const MatchReward& r) { FbClientActions::OnFinishMatchSuccess.Raise(r); };
    steps.onSuccess = [&](const MatchReward&) { seenByCallback = Prefs::data->soft; };
    FbFunctions::Run(std::move(steps));
    Deliver();
    // Booked against the profile's 100 before the mirror installed 150: a booking made
    // after the profile changed would book nothing.
    EXPECT_FLOAT_EQ(AnalyticsManager::soft_game(), 50.0f);
    EXPECT_FLOAT_EQ(AnalyticsManager::soft_spent(), 0.0f);
    EXPECT_FLOAT_EQ(profile().soft, 150.0f);
    EXPECT_FLOAT_EQ(seenByCallback, 150.0f);
}

}  // namespace
