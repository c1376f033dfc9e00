// The ad unit wrappers over the network's stand-in: the reward and the close joined into one
// report, the main thread for every change and event, the load guards, and the used ad.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ads/mediation/BannerAdWrapper.h"
#include "game/ads/mediation/InterstitialAdWrapper.h"
#include "game/ads/mediation/RewardedVideoWrapper.h"
#include "sdk/ads/AdNetwork.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::Wrappers::BannerAdWrapper;
using QEL::Ads::Wrappers::InterstitialAdWrapper;
using QEL::Ads::Wrappers::PendingAction;
using QEL::Ads::Wrappers::RewardedVideoWrapper;
using sdk::ads::AdNetwork;
using sdk::ads::LoadOutcome;
using sdk::ads::LoadScript;
using sdk::ads::ShowScript;

// What the module does each frame: drain the queue, then tick the rewarded wrappers.
class Drain : public engine::Behaviour {
public:
    // The queue is emptied before the ticks, so an answer that has already been queued is known to
    // the wrapper when it is ticked in the same frame.
    void Update() override {
        while (auto action = queue->DequeueNonBlocking()) (*action)();
        for (auto& w : rewarded) w->Tick();
    }
    std::shared_ptr<QEL::Networking::BlockingQueue<PendingAction>> queue =
        std::make_shared<QEL::Networking::BlockingQueue<PendingAction>>();
    // Shared ownership: a wrapper listed here lives on with this component. Wrappers that a test
    // leaves out get their queued actions but no Tick().
    std::vector<std::shared_ptr<RewardedVideoWrapper>> rewarded;
};

// Gives each test a module object whose Update() does the main-thread work, so stepping frames is
// what moves the wrappers on.
class Wrappers : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        drain = engine::GameObject::Create("Module").AddComponent<Drain>();
    }
    // Returns a wrapper that holds an ad and is ticked every frame. Create() has to come before
    // Load(), which does nothing on a wrapper without an id and queue.
    std::shared_ptr<RewardedVideoWrapper> LoadedRewarded(const std::string& id) {
        auto w = std::make_shared<RewardedVideoWrapper>();
        w->Create(id, drain->queue);
        drain->rewarded.push_back(w);
        w->Load();
        Step(2);
        EXPECT_TRUE(w->IsLoaded());
        return w;
    }
    // Not owned here; the component belongs to its game object.
    Drain* drain = nullptr;
};

// One row of reward and close timings. An empty frame means that this answer never comes, and an
// empty heardFrame means that no report may be raised.
struct ReconcileCase {
    const char* name;
    std::optional<int> rewardFrame;
    std::optional<int> closeFrame;
    // The frame after the show on which the closed event is heard, and with what.
    std::optional<int> heardFrame;
    // Not compared when heardFrame is empty, since there is then no report to carry it.
    bool rewarded;
};
void PrintTo(const ReconcileCase& c, std::ostream* os) { *os << c.name; }
class Reconciliation : public Wrappers, public ::testing::WithParamInterface<ReconcileCase> {};

// Frames of the script count from the show; 0 answers inside the show. The wrapper joins the
// two answers once both are known, or on the seventh frame it counts from the first.
TEST_P(Reconciliation, TheRewardAndTheCloseBecomeOneReport) {
    auto w = LoadedRewarded("unit-r");
    // The script has to be set before TryShow(), because an answer at frame 0 is given inside that
    // call.
    AdNetwork::Current().SetShow({false, GetParam().rewardFrame, GetParam().closeFrame, false});
    std::optional<int> heard;
    bool rewarded = false;
    auto sub = w->AdClosedEvent.Subscribe([&](const std::string& id, bool value) {
        EXPECT_EQ(id, "unit-r");
        EXPECT_FALSE(heard) << "once";
        // The handler does not know the frame, so it stores 0 as a marker and the loop below
        // replaces it with the frame just stepped. A second report would find heard already set
        // and fail the check above.
        heard = 0;
        rewarded = value;
    });
    ASSERT_TRUE(w->TryShow());
    // Twenty frames go beyond the latest expected report, at 15, so a missing or repeated report
    // shows up.
    for (int frame = 1; frame <= 20; ++frame) {
        Step();
        if (heard && *heard == 0) heard = frame;
    }
    EXPECT_EQ(heard, GetParam().heardFrame);
    if (GetParam().heardFrame) {
        EXPECT_EQ(rewarded, GetParam().rewarded);
    }
}

std::optional<int> None() { return std::nullopt; }

// When both answers are known, the report follows one frame after the later one: reward 3 and
// close 2 give 4. A lone answer at frame n is reported at n + 7, so 2 gives 9 and 8 gives 15. An
// answer inside the show counts like one at frame 1, hence 8 when alone and 2 when both are 0.
// With close 0 and reward 8, the wait ends at 8 before the reward is seen, so the report says
// false.
INSTANTIATE_TEST_SUITE_P(Table, Reconciliation,
                         ::testing::Values(ReconcileCase{"no reward no close", None(), None(), None(), false},
                                           ReconcileCase{"no reward close 0", None(), 0, 8, false},
                                           ReconcileCase{"no reward close 2", None(), 2, 9, false},
                                           ReconcileCase{"no reward close 7", None(), 7, 14, false},
                                           ReconcileCase{"reward 0 no close", 0, None(), 8, true},
                                           ReconcileCase{"reward 0 close 0", 0, 0, 2, true},
                                           ReconcileCase{"reward 0 close 2", 0, 2, 3, true},
                                           ReconcileCase{"reward 0 close 7", 0, 7, 8, true},
                                           ReconcileCase{"reward 3 no close", 3, None(), 10, true},
                                           ReconcileCase{"reward 3 close 0", 3, 0, 4, true},
                                           ReconcileCase{"reward 3 close 2", 3, 2, 4, true},
                                           ReconcileCase{"reward 3 close 7", 3, 7, 8, true},
                                           ReconcileCase{"reward 8 no close", 8, None(), 15, true},
                                           ReconcileCase{"reward 8 close 0 comes too late", 8, 0, 8, false},
                                           ReconcileCase{"reward 8 close 2", 8, 2, 9, true},
                                           ReconcileCase{"reward 8 close 7", 8, 7, 9, true}),
                         testing_support::CaseName{});

// Records the thread of every network answer and of every event, to show that the wrapper hands
// its work over through the queue.
TEST_F(Wrappers, TheNetworksThreadOnlyQueuesAndEveryEventIsRaisedOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    auto w = std::make_shared<InterstitialAdWrapper>();
    w->Create("unit-i", drain->queue);
    std::vector<std::thread::id> answeredOn;
    std::vector<std::string> heard;
    std::vector<std::thread::id> heardOn;
    auto loaded = w->AdLoadSuccessEvent.Subscribe([&](const std::string& id) {
        heard.push_back("loaded " + id);
        heardOn.push_back(std::this_thread::get_id());
    });
    auto failed = w->AdLoadFailEvent.Subscribe([&](const std::string& id, const std::string& message) {
        heard.push_back("failed " + id + ": " + message);
        heardOn.push_back(std::this_thread::get_id());
    });
    // The network's answer as it comes, handed to the wrapper on the network's thread.
    AdNetwork::Current().PushLoad("unit-i", LoadScript{LoadOutcome::NoFill, 2});
    // The load is made directly instead of through w->Load(), so the callback can note its thread
    // before passing the answer on. It also gets round the wrapper's guard, which would refuse a
    // second load while one is out.
    sdk::ads::InterstitialAd::Load("unit-i", {}, [&](auto ad, const sdk::ads::LoadAdError* error) {
        answeredOn.push_back(std::this_thread::get_id());
        w->OnAdLoadFinished(ad, error);
    });
    // Just one pushed script is waiting for two loads, so the other load gets the default answer,
    // which is the success heard a frame before the no-fill.
    sdk::ads::InterstitialAd::Load("unit-i", {}, [&](auto ad, const sdk::ads::LoadAdError* error) {
        answeredOn.push_back(std::this_thread::get_id());
        w->OnAdLoadFinished(ad, error);
    });
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"loaded unit-i"}) << "the no-fill comes a frame later";
    Step();
    EXPECT_EQ(heard,
              (std::vector<std::string>{"loaded unit-i", "failed unit-i: stand-in response: no fill"}));
    ASSERT_EQ(answeredOn.size(), 2u);
    for (auto id : answeredOn) EXPECT_EQ(id, AdNetwork::Current().threadId());
    // Without this check the thread comparisons would prove nothing, as both sides could be the
    // same thread.
    EXPECT_NE(AdNetwork::Current().threadId(), main);
    for (auto id : heardOn) EXPECT_EQ(id, main);
    EXPECT_TRUE(w->IsLoaded()) << "the held ad stays after the later failure";
}

struct MessageCase {
    const char* name;
    LoadOutcome outcome;
    const char* message;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
// Runs each kind of failure through an interstitial and a banner wrapper, which must report the
// same text.
class LoadFailMessage : public Wrappers, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(LoadFailMessage, AFailedLoadSaysTheNetworksResponse) {
    // The outcome is set for the network as a whole, so it applies to both loads below.
    AdNetwork::Current().SetLoad(LoadScript{GetParam().outcome, 1});
    auto interstitial = std::make_shared<InterstitialAdWrapper>();
    interstitial->Create("unit-i", drain->queue);
    auto banner = std::make_shared<BannerAdWrapper>();
    banner->Create("unit-b", {320.0f, 50.0f}, QEL::Ads::BannerPosition::Bottom, drain->queue);
    std::vector<std::string> messages;
    // Both handlers write to one list. Since the two texts must be equal, the order in which the
    // wrappers answer does not matter.
    auto a = interstitial->AdLoadFailEvent.Subscribe(
        [&](const std::string&, const std::string& m) { messages.push_back(m); });
    auto b = banner->LoadFailEvent.Subscribe(
        [&](const std::string&, const std::string& m) { messages.push_back(m); });
    interstitial->Load();
    banner->Load();
    EXPECT_TRUE(interstitial->IsLoading());
    EXPECT_TRUE(banner->IsLoading());
    Step(2);
    EXPECT_EQ(messages, (std::vector<std::string>{GetParam().message, GetParam().message}));
    // A failure must clear the loading state as well, or the guard that allows one load at a time
    // would block every later attempt.
    EXPECT_FALSE(interstitial->IsLoading());
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(banner->IsLoading());
    EXPECT_FALSE(banner->IsLoaded());
}

// The third row's callback gets no error object at all, and the wrapper must still raise the
// event, with the fixed text "nullmessage".
INSTANTIATE_TEST_SUITE_P(Table, LoadFailMessage,
                         ::testing::Values(MessageCase{"no fill with a response", LoadOutcome::NoFill,
                                                       "stand-in response: no fill"},
                                           MessageCase{"an error without a response", LoadOutcome::Error, ""},
                                           MessageCase{"no error object", LoadOutcome::Nothing,
                                                       "nullmessage"}),
                         testing_support::CaseName{});

// Goes through the guards in turn by counting the requests that reach the network: 0 before
// Create(), 1 while a load is out, and still 1 while an ad is held.
TEST_F(Wrappers, ALoadIsSentOnlyWhenInitialisedWithNothingHeldAndNothingOut) {
    auto w = std::make_shared<RewardedVideoWrapper>();
    w->Load();
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedLoad), 0) << "not initialised";
    w->Create("unit-r", drain->queue);
    // The first id stays in force, so an ad unit cannot change under a wrapper that is already in
    // use.
    w->Create("other", drain->queue);
    EXPECT_EQ(w->id(), "unit-r") << "a second Create changes nothing";
    w->Load();
    w->Load();
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedLoad), 1) << "one out";
    Step(2);
    EXPECT_TRUE(w->IsLoaded());
    w->Load();
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedLoad), 1) << "one held";
}

// The close alone does not give up the ad. The wasUsed flag, set from outside, makes the wrapper
// count as empty, and the next Load() clears it.
TEST_F(Wrappers, AUsedInterstitialIsNotLoadedAndTheNextLoadReleasesIt) {
    auto w = std::make_shared<InterstitialAdWrapper>();
    w->Create("unit-i", drain->queue);
    int closed = 0;
    auto sub = w->AdClosedEvent.Subscribe([&](const std::string&) { ++closed; });
    w->Load();
    Step(2);
    ASSERT_TRUE(w->IsLoaded());
    ASSERT_TRUE(w->TryShow());
    Step(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(w->IsLoaded()) << "until the module marks it used";
    w->wasUsed = true;
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_FALSE(w->TryShow());
    w->Load();
    // A used ad no longer blocks loading, so a second request goes out. The flag is cleared by the
    // call itself, before the new ad has arrived.
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::InterstitialLoad), 2);
    EXPECT_FALSE(w->wasUsed);
    Step(2);
    EXPECT_TRUE(w->IsLoaded());
}

// The wrapper was not added to drain->rewarded, so the reset below drops the last owner the test
// knows of while the load is still out.
TEST_F(Wrappers, AWrapperGoneBeforeTheAnswerIsLeftAlone) {
    auto w = std::make_shared<RewardedVideoWrapper>();
    w->Create("unit-r", drain->queue);
    w->Load();
    w.reset();
    Step(3);
    // The network has delivered its answer and nothing is left in the queue, so the late answer
    // ended without needing the wrapper.
    EXPECT_EQ(AdNetwork::Current().PendingCount(), 0u);
    EXPECT_EQ(drain->queue->Count(), 0u);
}

}  // namespace
