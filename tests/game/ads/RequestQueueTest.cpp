// The ad manager's request queue: the first requests, one load at a time with a real-time
// budget and a pause, no doubles, and the retries as delayed calls in game time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/ads/mediation/AdsListener.h"
#include "game/ads/mediation/ModuleManager.h"
#include "tests/game/ads/AdRig.h"
#include "tests/game/ads/FakeAdModules.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Ads::Internal::AdsListener;
using QEL::Ads::Internal::ModuleManager;

// A module that notes every load it is asked for, with the frame, and loads nothing unless
// told to.
class LoggingModule : public ads_test::FakeModule {
public:
    // Fetches are logged as "i" for the interstitial and "r" plus the slot for a rewarded video;
    // Noted() adds the time to these.
    void FetchInterstitial() override { fetches.push_back({"i", engine::Time::frameCount()}); }
    void FetchRewardedVideo(int slot) override {
        fetches.push_back({"r" + std::to_string(slot), engine::Time::frameCount()});
    }
    // The flag decides how long the queue spends on a request. While it is false, each request
    // uses up its whole budget and the next follows after 4 s; when it is true, just the pause of
    // 1 s is left. That puts the budget at about 3 s.
    bool IsInterstitialLoaded() override { return everythingLoaded; }
    bool IsRewardedVideoLoaded(int) override { return everythingLoaded; }

    struct Fetch {
        std::string what;
        std::int64_t frame;
    };
    std::vector<Fetch> fetches;
    bool everythingLoaded = false;
};

// Declared ahead because the two types need each other: QueueCase holds a function taking a
// RequestQueue, and RequestQueue takes QueueCase as its parameter type.
class RequestQueue;

// One row: how the manager is configured, what is done once it has settled, and the loads that
// must have been asked for by the end.
struct QueueCase {
    const char* name;
    // Null keeps the rig's default configuration.
    const char* subConfig;
    bool noRewardedSlots;
    bool everythingLoaded;
    // Runs after the start has settled. It may call Mark() itself, which drops the first requests
    // from the log and moves the zero of the expected times.
    std::function<void(RequestQueue&)> act;
    // Each load asked for from the mark on: what, and when in whole seconds after the mark.
    std::vector<std::string> expected;
};
void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

// Joins the ad rig with a LoggingModule and turns the frames it logs into whole seconds. The
// members are public because the rows' lambdas drive the fixture from outside the class.
class RequestQueue : public ads_test::AdRig, public ::testing::WithParamInterface<QueueCase> {
public:
    void SetUp() override {
        AdRig::SetUp();
        // The configuration, the parameter file and the module flag are all set here because the
        // test calls Settle() straight after SetUp().
        if (GetParam().subConfig) subConfig = GetParam().subConfig;
        if (GetParam().noRewardedSlots) ads_test::MountParameters(resources, ads_test::ParameterFile(""));
        module->everythingLoaded = GetParam().everythingLoaded;
        // The factory hands out the fixture's existing module instead of a new one, so the log can
        // be cleared and read through the same pointer that the manager uses.
        ModuleManager::RegisterModule("QEL.Ads.Internal.AdMobManager", [this] { return module; });
    }
    // From now on loads are noted, and timed from here.
    void Mark() {
        module->fetches.clear();
        markFrame = engine::Time::frameCount();
    }
    // An ASSERT in a helper leaves just the helper, so after a timeout the row's remaining steps
    // still run.
    void WaitUntilIdle() {
        ASSERT_TRUE(StepUntil([&] { return !ads->requestingAdsNow(); }, 60 * 60));
    }
    // Formats the log as "what@seconds", in the order of the calls.
    std::vector<std::string> Noted() const {
        std::vector<std::string> out;
        // Frames are turned into seconds at 60 a second and rounded to the nearest. The 60.0 keeps
        // the fraction until then: 245 frames give 4.08 and so "@4", which lets the few frames
        // between requests disappear from the expected values.
        for (const auto& f : module->fetches)
            out.push_back(f.what + "@" + std::to_string(std::lround((f.frame - markFrame) / 60.0)));
        return out;
    }
    using AdRig::Seconds;

    testing_support::TempDir resources;
    // Made together with the fixture, so it already exists when SetUp() sets its flag and
    // registers it.
    std::shared_ptr<LoggingModule> module = std::make_shared<LoggingModule>();
    MyAdManager* ads = nullptr;
    std::int64_t markFrame = 0;
};

// Settles the manager, runs the row's action and compares every load noted since the last mark.
TEST_P(RequestQueue, LoadsOneAtATimeAndRetriesAfterItsDelays) {
    // The first requests go out on the frame after the module's start.
    Mark();
    // Settling takes an unknown number of frames, so the mark after it, not the one before, is the
    // zero for the first requests.
    ads = &Settle();
    Mark();
    // Moves the zero on by the one frame that the first requests wait. An action that calls Mark()
    // replaces this with its own frame.
    markFrame += 1;
    GetParam().act(*this);
    EXPECT_EQ(Noted(), GetParam().expected);
}

// With the entry interstitial on, "i" leads the first requests; with it off but a show trigger
// listed, "i" comes last.
const char* kEntryOn = R"({"entryEnabled": true, "showTriggers": ["trigger_interstitial"], "counters": []})";
// Without entry or triggers no interstitial is requested at the start. The retry rows use this, so
// that an "i" in their log can come just from what they do.
const char* kNoTriggers = R"({"entryEnabled": false, "showTriggers": [], "counters": []})";

// Serves as the whole action of the first rows, and in the others it clears the first requests out
// of the queue before the mark.
void Idle(RequestQueue& t) { t.WaitUntilIdle(); }

// Times are whole seconds after the mark. Six unanswered requests at 4 s each give 0, 4, 8, 12, 16
// and 20, and six that are loaded at once give 0 to 5.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestQueue,
    ::testing::Values(QueueCase{"first requests with the entry interstitial off and a show trigger",
                                nullptr,
                                false,
                                false,
                                Idle,
                                {"r1@0", "r2@4", "r3@8", "r4@12", "r5@16", "i@20"}},
                      QueueCase{"first requests with the entry interstitial on",
                                kEntryOn,
                                false,
                                false,
                                Idle,
                                {"i@0", "r1@4", "r2@8", "r3@12", "r4@16", "r5@20"}},
                      QueueCase{"entry off without triggers asks for the rewarded slots only",
                                kNoTriggers,
                                false,
                                false,
                                Idle,
                                {"r1@0", "r2@4", "r3@8", "r4@12", "r5@16"}},
                      QueueCase{"no rewarded slots no rewarded request", nullptr, true, false, Idle, {"i@0"}},
                      QueueCase{"an ad loaded at once costs no frame but keeps the pause",
                                nullptr,
                                false,
                                true,
                                Idle,
                                {"r1@0", "r2@1", "r3@2", "r4@3", "r5@4", "i@5"}},
                      QueueCase{"two interstitial failures 5 s apart re-request twice",
                                kNoTriggers,
                                false,
                                false,
                                [](RequestQueue& t) {
                                    Idle(t);
                                    t.Mark();
                                    // Each failure has its own delay of 10 s, so failures at 0 and
                                    // 5 come due at 10 and 15. The first request is over by about
                                    // 14, so the second is no double.
                                    AdsListener::OnInterstitialReceiveFailed();
                                    t.Seconds(5);
                                    AdsListener::OnInterstitialReceiveFailed();
                                    t.Seconds(30);
                                },
                                {"i@10", "i@15"}},
                      QueueCase{"a second failure while the first re-request is worked on adds nothing",
                                kNoTriggers,
                                false,
                                false,
                                [](RequestQueue& t) {
                                    Idle(t);
                                    t.Mark();
                                    AdsListener::OnInterstitialReceiveFailed();
                                    // The second failure comes due at 12, while the request sent
                                    // at 10 is still within its budget of about 3 s, so it is
                                    // dropped as a double.
                                    t.Seconds(2);
                                    AdsListener::OnInterstitialReceiveFailed();
                                    t.Seconds(30);
                                },
                                {"i@10"}},
                      QueueCase{"three rewarded failures are gathered and asked for in order",
                                kNoTriggers,
                                false,
                                false,
                                [](RequestQueue& t) {
                                    Idle(t);
                                    t.Mark();
                                    // The unit's id is mapped back to its slot, here 3. The loads
                                    // follow the order of the failures, not of the slots, and
                                    // although the failures are 2 s apart, the loads are 4 s apart
                                    // since one runs at a time.
                                    AdsListener::OnRewardedVideoReceiveFailed("kordavin-standin-rewarded-03");
                                    t.Seconds(2);
                                    AdsListener::OnRewardedVideoReceiveFailed("kordavin-standin-rewarded-01");
                                    t.Seconds(2);
                                    AdsListener::OnRewardedVideoReceiveFailed("kordavin-standin-rewarded-02");
                                    t.Seconds(40);
                                },
                                {"r3@10", "r1@14", "r2@18"}},
                      QueueCase{"an unknown unit re-requests slot 0",
                                kNoTriggers,
                                false,
                                false,
                                [](RequestQueue& t) {
                                    Idle(t);
                                    t.Mark();
                                    // A dismissed video is asked for again after 2 s, not the 10 s
                                    // of a failure, and an id that matches no slot becomes slot 0.
                                    AdsListener::OnRewardedVideoDismissed("no-such-unit");
                                    t.Seconds(10);
                                },
                                {"r0@2"}},
                      QueueCase{"the loaders end asks for an interstitial",
                                kNoTriggers,
                                false,
                                false,
                                [](RequestQueue& t) {
                                    Idle(t);
                                    t.Mark();
                                    // With nothing pending, the loader's end sends an interstitial
                                    // request at once, even though this configuration lists no
                                    // triggers.
                                    t.ads->MarkLoaderFinished();
                                    t.Seconds(10);
                                },
                                {"i@0"}},
                      QueueCase{"the loaders end leaves it to a pending retry",
                                kNoTriggers,
                                false,
                                false,
                                [](RequestQueue& t) {
                                    Idle(t);
                                    t.Mark();
                                    AdsListener::OnInterstitialReceiveFailed();
                                    // The failure has already scheduled a retry for 10 s, so the
                                    // loader's end must not add an "i@0". The 12 s that follow are
                                    // long enough to see the retry go out.
                                    t.ads->MarkLoaderFinished();
                                    t.Seconds(12);
                                },
                                {"i@10"}},
                      QueueCase{"the budget runs at time scale 0 and the delays do not",
                                nullptr,
                                false,
                                false,
                                [](RequestQueue& t) {
                                    // Stops game time while real time goes on. The first requests
                                    // still advance every 4 s up to "i@20", which shows that the
                                    // budget and the pause do not follow the time scale.
                                    engine::Time::SetTimeScale(0.0f);
                                    t.Seconds(1);
                                    // The dismissal's 2 s delay starts at second 1 but stands
                                    // still until the scale returns at 1 + 29 = 30, so the request
                                    // goes out at 32 and not at 3.
                                    AdsListener::OnInterstitialDismissed();
                                    t.Seconds(29);
                                    engine::Time::SetTimeScale(1.0f);
                                    t.Seconds(10);
                                },
                                {"r1@0", "r2@4", "r3@8", "r4@12", "r5@16", "i@20", "i@32"}}),
    testing_support::CaseName{});

}  // namespace
