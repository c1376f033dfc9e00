// The mediation network's stand-in: its answers at the scripted frames, on the main thread,
// its own rewarded loading, capped placements, show failures, the reward and the close in
// the scripted order, and one impression per show.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/Mediation.h"
#include "sdk/ads/MediationNetwork.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using sdk::ads::AdNetwork;
using sdk::ads::LoadOutcome;
using sdk::ads::LoadScript;
using sdk::ads::Mediation;
using sdk::ads::MediationNetwork;
using sdk::ads::ShowScript;

// Turns the mediation events it subscribes to into lines of text, each ending in the frame it
// arrived on, so a test can compare a whole sequence, order and timing included, with one vector
// comparison.
class MediationStandIn : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& e = Mediation::events();
        // Each subscription below keeps its own copy of this lambda, which reaches the fixture
        // through the captured pointer. The thread check runs for each event, so a callback raised
        // on a worker fails the test with the event's text in the message.
        auto at = [this](const std::string& what) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
            heard.push_back(what + " @" + engine::NumberFormat::ToString(engine::Time::frameCount() - start));
        };
        bag += e.interstitialReady.Subscribe([at] { at("interstitial ready"); });
        bag += e.interstitialLoadFailed.Subscribe([at](const sdk::ads::MediationError& error) {
            at("interstitial failed " + engine::NumberFormat::ToString(error.code));
        });
        bag += e.interstitialClosed.Subscribe([at] { at("interstitial closed"); });
        bag += e.rewardedAvailabilityChanged.Subscribe(
            [at](bool available) { at(available ? "rewarded available" : "rewarded gone"); });
        bag += e.rewardedShowFailed.Subscribe([at](const sdk::ads::MediationError& error) {
            at("rewarded show failed: " + error.description);
        });
        bag += e.rewarded.Subscribe(
            [at](const sdk::ads::PlacementInfo& p) { at("reward in " + p.placementName); });
        bag += e.rewardedClosed.Subscribe([at] { at("rewarded closed"); });
        // The data pointer may be null, so that case gets a text of its own instead of being read.
        bag += e.impression.Subscribe([at](const sdk::ads::ImpressionData* data) {
            at(data ? "impression " + data->placement + " " + data->adUnit : "impression without data");
        });
    }
    // Moves frame zero to now and drops what was heard before. An event with the suffix @1
    // therefore arrived during the first step after the last Mark, whatever the setup took.
    void Mark() {
        start = engine::Time::frameCount();
        heard.clear();
    }
    std::thread::id mainThread = std::this_thread::get_id();
    std::int64_t start = 0;
    engine::SubscriptionBag bag;
    std::vector<std::string> heard;
};

TEST_F(MediationStandIn, LoadsItsRewardedVideosItselfOnceStartedAndRetriesAfterNoFill) {
    // The pushed answer is used once, for the first request; the one given to SetLoad stands for
    // the requests after it. The first load thus ends empty and the retry fills.
    AdNetwork::Current().PushLoad(MediationNetwork::kRewardedUnit, LoadScript{LoadOutcome::NoFill, 1});
    AdNetwork::Current().SetLoad(MediationNetwork::kRewardedUnit, LoadScript{LoadOutcome::Fill, 2});
    Step(5);
    EXPECT_TRUE(heard.empty()) << "nothing before the start";
    Mark();
    Mediation::Init("key");
    // The steps stop on the very frame the video is expected, so a retry that came one frame later
    // would leave the list empty.
    Step(MediationNetwork::kRewardedRetryFrames + 2);
    // The empty first answer raises no event of its own; what listeners notice is the single
    // change to available.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "rewarded available @" +
                         engine::NumberFormat::ToString(MediationNetwork::kRewardedRetryFrames + 2)}));
    // Two requests, the unfilled one and its retry: a filled video does not set off a third while
    // it waits to be shown.
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedLoad), 2);
    EXPECT_TRUE(Mediation::IsRewardedVideoAvailable());
}

TEST_F(MediationStandIn, AnInterstitialFillsAfterItsDelayOrFailsAndAShowGivesOneImpression) {
    Mediation::Init("key");
    // Lets the rewarded load that Init starts finish before Mark, so that its event does not land
    // among the interstitial's.
    Step(2);
    // Two answers queued in request order. The first request, on frame 0, fails on frame 1; the
    // second is made there and fills three frames later, on frame 4. The show starts then, which
    // puts the impression on frame 5 and the close on 4 + 2 = 6.
    AdNetwork::Current().PushLoad(MediationNetwork::kInterstitialUnit, LoadScript{LoadOutcome::NoFill, 1});
    AdNetwork::Current().PushLoad(MediationNetwork::kInterstitialUnit, LoadScript{LoadOutcome::Fill, 3});
    AdNetwork::Current().SetShow(MediationNetwork::kInterstitialUnit, ShowScript::WatchToEnd(2));
    Mark();
    Mediation::LoadInterstitial();
    Step(1);
    Mediation::LoadInterstitial();
    Step(3);
    EXPECT_TRUE(Mediation::IsInterstitialReady());
    Mediation::ShowInterstitial();
    // Showing uses up the loaded ad inside the call, before another frame runs, so a second show
    // would need a new load.
    EXPECT_FALSE(Mediation::IsInterstitialReady());
    Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial failed 509 @1", "interstitial ready @4",
                                               "impression DefaultInterstitial interstitial @5",
                                               "interstitial closed @6"}));
}

// One row of the table: how the show is scripted, whether its placement is capped, and the exact
// events that must follow with their frames.
struct ShowCase {
    const char* name;
    ShowScript show;
    bool capped;
    std::vector<std::string> heard;
};
// GoogleTest calls this when it prints a parameter; without it a failure would show the struct as
// raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
class RewardedShows : public MediationStandIn, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(RewardedShows, TellTheirOutcomeInTheScriptedOrder) {
    const ShowCase& c = GetParam();
    Mediation::Init("key");
    Step(2);
    ASSERT_TRUE(Mediation::IsRewardedVideoAvailable());
    AdNetwork::Current().SetShow("Home", c.show);
    // Set after the first video is in, so the reload that follows a show gets no answer and adds
    // no availability event to the expected list.
    AdNetwork::Current().SetLoad(MediationNetwork::kRewardedUnit, LoadScript{LoadOutcome::Nothing, 1});
    MediationNetwork::Current().SetCapped("Home", c.capped);
    // Set for each row, yet it surfaces only where the script refuses the show; a capped placement
    // fails with its own text instead.
    MediationNetwork::Current().SetShowFailure({1022, "scripted"});
    Mark();
    Mediation::ShowRewardedVideo("Home");
    // One frame more than the latest expected event, which comes on frame 3, so something extra
    // raised on frame 4 would show up too.
    Step(4);
    EXPECT_EQ(heard, c.heard);
    // The show is counted once even when it was refused or capped, as the request still reached
    // the network.
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedShow, "Home"), 1);
}

// In the second row the 3 and the 2 put the reward on frame 3 and the close on frame 2, so a
// listener cannot take the close as proof that no reward will come. The two failing rows expect
// neither an impression nor a loss of availability.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardedShows,
    ::testing::Values(
        ShowCase{"reward before the close",
                 ShowScript::WatchToEnd(2),
                 false,
                 {"rewarded gone @1", "impression Home rewarded_video @1", "reward in Home @2",
                  "rewarded closed @2"}},
        ShowCase{"reward after the close",
                 {false, 3, 2, false},
                 false,
                 {"rewarded gone @1", "impression Home rewarded_video @1", "rewarded closed @2",
                  "reward in Home @3"}},
        ShowCase{"closed without the reward",
                 ShowScript::CloseEarly(2),
                 false,
                 {"rewarded gone @1", "impression Home rewarded_video @1", "rewarded closed @2"}},
        ShowCase{"refused", ShowScript::Refused(), false, {"rewarded show failed: scripted @1"}},
        ShowCase{"capped",
                 ShowScript::WatchToEnd(),
                 true,
                 {"rewarded show failed: Show Fail - placement Home is capped @1"}}),
    testing_support::CaseName{});

TEST_F(MediationStandIn, AnImpressionMayComeWithoutData) {
    Mediation::Init("key");
    Step(2);
    MediationNetwork::Current().SetImpressions({false, std::nullopt, "n"});
    Mark();
    Mediation::ShowRewardedVideo("Home");
    Step(1);
    // Guards the index below: entry 0 is the loss of availability, entry 1 the impression, the
    // same order as in the table above.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[1], "impression without data @1");
}

}  // namespace
