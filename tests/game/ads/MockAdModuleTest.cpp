// The development host's mediation module: simulated loads in unscaled time, one loaded
// flag for every rewarded slot, full-screen mock ads drawn by the immediate-mode pass and
// pressed by their texts, and the hub's events in the order a network's module gives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gui.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/ClassLog.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/AdsListener.h"
#include "game/ads/mediation/MockAd.h"
#include "game/ads/mediation/MockAdSetter.h"
#include "game/core/base/ParameterManager.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GUI;
using QEL::Ads::AdParameters;
using QEL::Ads::MockAd;
using QEL::Ads::MockAdLoader;
using QEL::Ads::MockAdSetter;
using QEL::Ads::Internal::AdsListener;
using QEL::ProjectPluginParameters::ParameterManager;

// Frames of the test clock (60 a second) that surely hold a whole load of 3 s.
constexpr int kLoadFrames = 182;

// Puts a hub and a mock module on one manager object and records what the hub raises. Tests fetch,
// step past the load time, show, and press the ad's buttons by text.
class MockModule : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Slot n finds its unit through the parameter name that ends in its two-digit number, so
        // slot 3 leads to "u3". The same map goes to the overrides, to the current ad parameters
        // and to Init, so the three agree.
        const std::map<std::string, std::string> rewarded = {{"ads_admob_fs_video_01", "u1"},
                                                             {"ads_admob_fs_video_02", "u2"},
                                                             {"ads_admob_fs_video_03", "u3"}};
        for (const auto& [name, unit] : rewarded) ParameterManager::SetOverride(name, unit);
        AdParameters::current.rewardedVideoAdUnitId = rewarded;
        manager = &engine::GameObject::Create("AdManager");
        // Added before the module gets its parent: the module's listener is the AdsListener found
        // on the manager's object.
        manager->AddComponent<AdsListener>();
        module = std::make_shared<MockAdSetter>();
        module->SetParent(*manager);
        module->Init("app", "entry", "ingame", rewarded, "banner");
        Listen();
        // The clock runs: every later frame is 1/60 s long.
        Step();
    }

    // Each recorded line is the event's label, followed by the unit id for rewarded events;
    // interstitial and banner events carry no id. Tests compare the whole list, so order and
    // repeats count.
    void Listen() {
        auto& hub = AdsListener::events();
        // Builds one handler per label. The inner lambda copies this and the pointer to the
        // literal, so it stays valid after Listen has returned and these helpers are gone.
        auto text = [this](const char* what) {
            return [this, what](const std::string& id) { heard.push_back(std::string(what) + " " + id); };
        };
        auto plain = [this](const char* what) { return [this, what] { heard.emplace_back(what); }; };
        bag += hub.onRewardedVideoReceivedEvent.Subscribe(text("received"));
        bag += hub.onRewardedVideoReceiveFailedEvent.Subscribe(text("receive failed"));
        bag += hub.onRewardedVideoReceivedRewardEvent.Subscribe(text("reward"));
        bag += hub.onRewardedVideoFailedReceiveRewardEvent.Subscribe(text("no reward"));
        bag += hub.onRewardedVideoDismissedEvent.Subscribe(text("dismissed"));
        bag += hub.onInterstitialReceivedEvent.Subscribe(plain("interstitial received"));
        bag += hub.onInterstitialReceiveFailedEvent.Subscribe(plain("interstitial receive failed"));
        bag += hub.onInterstitialDismissedEvent.Subscribe(plain("interstitial dismissed"));
        bag += hub.onBannerReceivedEvent.Subscribe(plain("banner received"));
        bag += hub.onBannerReceiveFailedEvent.Subscribe(plain("banner receive failed"));
    }

    // Valid after Init, which makes the loader; before that there's nothing to dereference.
    MockAdLoader& loader() { return *module->adLoader; }
    // Null while no mock ad is up, which is how the tests check that nothing was shown or that the
    // ad has gone.
    static MockAd* ShownAd() { return engine::FindObjectOfType<MockAd>(); }
    // The controls the mock drew in the last pass.
    static std::vector<GUI::Control> Drawn() { return GUI::LastPass(); }

    // Not owned here: the object belongs to the engine's scene.
    engine::GameObject* manager = nullptr;
    // Held by shared_ptr so that a test can drop the module while its ad is still on the screen.
    std::shared_ptr<MockAdSetter> module;
    std::vector<std::string> heard;
    // Declared last, so it is destroyed before heard, which its handlers write to.
    engine::SubscriptionBag bag;
};

TEST_F(MockModule, TheLoaderIsAChildOfTheManagersObjectAndTheHubIsItsListener) {
    ASSERT_TRUE(module->adLoader);
    EXPECT_EQ(module->adLoader->gameObject().name(), "MockAdLoader");
    EXPECT_EQ(module->adLoader->transform().parent(), &manager->transform());
    EXPECT_EQ(module->listener.Get(), manager->GetComponent<AdsListener>());
    // The constant for stepping past a load rests on this delay: 3 s at 60 frames a second are 180
    // frames, and 182 leaves two to spare. Change one and the other has to follow.
    EXPECT_EQ(loader().mockAdLoadDelay, 3.0f);
    EXPECT_TRUE(loader().mockAdRequestResult);
    EXPECT_EQ(MockAdLoader::GetTag(), "[MockAdLoader]");
    EXPECT_TRUE(module->IsEntryMain());
}

struct LoadCase {
    const char* name;
    float timeScale;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class MockLoad : public MockModule, public ::testing::WithParamInterface<LoadCase> {};

// A load counts unscaled time: three seconds of frames, whatever the time scale.
TEST_P(MockLoad, ASecondFetchOfALoadingUnitIsIgnoredAndOneCallbackArrivesAfterThreeSeconds) {
    engine::Time::SetTimeScale(GetParam().timeScale);
    engine::ClassLogCapture log;
    // Measured on the real-time clock of the engine, which goes on at a time scale of 0; scaled
    // time would stand still there and the wait would not end.
    const double start = engine::Time::realtimeSinceStartup();
    module->FetchRewardedVideo(1);
    Step(10);
    // Ten frames into the load the unit is still waiting, so this request is dropped and the
    // running load isn't restarted.
    module->FetchRewardedVideo(1);
    // The loader tells loads apart by unit id and has one wording for them, so the text says
    // interstitial for a rewarded unit too.
    EXPECT_TRUE(log.Contains("MockAdLoader", "Already waiting for mock interstitial (u1), ignoring request"));
    EXPECT_TRUE(loader().IsWaitingForAd("u1"));
    EXPECT_FALSE(module->IsRewardedVideoLoaded(1));
    while (heard.empty() && engine::Time::realtimeSinceStartup() - start < 10.0) Step();
    const double took = engine::Time::realtimeSinceStartup() - start;
    // One and a half frames of tolerance, 0.025 s, since a load can end only on a frame: 2.975 s
    // to 3.025 s passes.
    EXPECT_GE(took, 3.0 - 1.5 / 60.0) << "not before three seconds";
    EXPECT_LE(took, 3.0 + 1.5 / 60.0);
    EXPECT_EQ(heard, std::vector<std::string>{"received u1"});
    EXPECT_FALSE(loader().IsWaitingForAd("u1"));
    // Had the second fetch been queued, its callback would be due about ten frames after the
    // first; a whole further load time covers that.
    Step(kLoadFrames);
    EXPECT_EQ(heard, std::vector<std::string>{"received u1"}) << "the second fetch never calls back";
}

INSTANTIATE_TEST_SUITE_P(Scales, MockLoad,
                         ::testing::Values(LoadCase{"normal time", 1.0f}, LoadCase{"time stopped", 0.0f},
                                           LoadCase{"double speed", 2.0f}),
                         testing_support::CaseName{});

TEST_F(MockModule, OneLoadedSlotMakesEverySlotLoadedAndAShowCarriesTheSlotsUnit) {
    module->FetchRewardedVideo(2);
    Step(kLoadFrames + 1);
    ASSERT_EQ(heard, std::vector<std::string>{"received u2"});
    // One flag serves all rewarded slots, so even slot 7, which has no unit in the map, reports
    // loaded after slot 2 was fetched.
    for (int slot : {1, 2, 3, 7}) EXPECT_TRUE(module->IsRewardedVideoLoaded(slot)) << slot;
    // Slot 3 was not fetched itself. The shared flag lets it show, and the ad takes its unit from
    // the slot asked for, "u3" and not the loaded "u2".
    module->ShowRewardedVideo(3);
    ASSERT_NE(ShownAd(), nullptr);
    EXPECT_EQ(ShownAd()->adId, "u3");
    EXPECT_TRUE(ShownAd()->isRewarded);
    EXPECT_EQ(ShownAd()->gameObject().name(), "MockAd");
    EXPECT_TRUE(ShownAd()->gameObject().scene() == engine::SceneManager::DontDestroyOnLoadScene())
        << "kept across scene loads";
    // The ad object exists right after the show, but its controls appear with the next frame's
    // pass.
    Step();
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    const std::vector<GUI::Control> drawn = Drawn();
    // The box comes first and the buttons after it, so they lie on top of it. The two share the
    // top edge, each half the screen wide and a fifth of it high.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, GUI::Kind::Box);
    EXPECT_EQ(drawn[0].text, "This is a rewarded vid\nAd unit: u3");
    EXPECT_EQ(drawn[0].rect.width, w);
    EXPECT_EQ(drawn[0].rect.height, h);
    EXPECT_EQ(drawn[1].kind, GUI::Kind::Button);
    EXPECT_EQ(drawn[1].text, "Success");
    EXPECT_EQ(drawn[1].rect.x, 0.0f);
    EXPECT_EQ(drawn[1].rect.width, w / 2.0f);
    EXPECT_EQ(drawn[1].rect.height, h / 5.0f);
    EXPECT_EQ(drawn[2].text, "Failure");
    EXPECT_EQ(drawn[2].rect.x, w / 2.0f);
    EXPECT_EQ(drawn[2].rect.y, 0.0f);
    for (const auto& c : drawn) {
        EXPECT_EQ(c.fontSize, 30) << c.text;
        EXPECT_TRUE(c.bold) << c.text;
    }
    // The mock sets its large bold font for its own pass and puts the old one back; otherwise the
    // controls drawn after it would inherit size 30.
    EXPECT_EQ(GUI::fontSize(), 14) << "the shared style is left as it was";
    EXPECT_FALSE(GUI::bold());
}

// The text of the button to press and the hub's events that must follow, in order.
struct CloseCase {
    const char* name;
    const char* press;
    std::vector<std::string> events;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class MockRewardedClose : public MockModule, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MockRewardedClose, TheOutcomeComesBeforeTheDismissalAndTheAdGoes) {
    module->FetchRewardedVideo(1);
    Step(kLoadFrames + 1);
    module->ShowRewardedVideo(1);
    // A button can be pressed by its text once a pass has drawn it, hence the frame between show
    // and press.
    Step();
    heard.clear();
    // An immediate-mode button reports its press while it is drawn, so the outcome is seen after
    // the next step.
    ASSERT_TRUE(GUI::PressButton(GetParam().press));
    Step();
    EXPECT_EQ(heard, GetParam().events);
    EXPECT_FALSE(module->IsRewardedVideoLoaded(1));
    EXPECT_EQ(ShownAd(), nullptr) << "the mock ad's object is removed";
    // One frame more: the pass in which the ad closed may still have drawn it, and a second
    // dismissal would turn up here.
    Step();
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(heard, GetParam().events) << "closed once";
}

// The listener learns the outcome first and the dismissal second, so it can settle the reward
// before it goes on with the game.
INSTANTIATE_TEST_SUITE_P(Presses, MockRewardedClose,
                         ::testing::Values(CloseCase{"success", "Success", {"reward u1", "dismissed u1"}},
                                           CloseCase{"failure", "Failure", {"no reward u1", "dismissed u1"}}),
                         testing_support::CaseName{});

TEST_F(MockModule, AnInterstitialShowsOnlyOnceLoadedAndItsCloseClearsBothFlags) {
    module->ShowInterstitial();
    Step();
    EXPECT_EQ(ShownAd(), nullptr) << "not loaded: nothing";
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Drawn().empty());

    module->FetchInterstitial();
    Step(kLoadFrames + 1);
    EXPECT_EQ(heard, std::vector<std::string>{"interstitial received"});
    EXPECT_TRUE(module->entryLoaded);
    EXPECT_TRUE(module->IsInterstitialLoaded());
    // Unlike the rewarded slots, the entry and in-game interstitials each have a flag of their
    // own, and the readiness answer follows whichever is main.
    module->SwitchMainInterstitialToIngame();
    EXPECT_TRUE(module->IsIngameInterstitialMain());
    EXPECT_FALSE(module->IsInterstitialLoaded()) << "the in-game unit is main now and not loaded";
    module->FetchInterstitial();
    Step(kLoadFrames + 1);
    EXPECT_TRUE(module->ingameLoaded);
    // The two values are the entry flag and the in-game flag, and [Main] stands before the one in
    // use. Here that is the second; in the failed-load test, where the entry unit is main, it
    // stands before the first.
    EXPECT_EQ(module->GetDebugString(), "Cached:True [Main] True - Rewarded: False\n");

    module->ShowInterstitial();
    Step();
    const std::vector<GUI::Control> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, GUI::Kind::Button);
    EXPECT_EQ(drawn[0].text, "This is an interstitial\nAd unit: ingame");
    EXPECT_EQ(drawn[0].rect.width, static_cast<float>(engine::Screen::width()));
    EXPECT_EQ(drawn[0].rect.height, static_cast<float>(engine::Screen::height()));
    heard.clear();
    // The full-screen button is found by its whole text, so the text is built by the mock's own
    // function from the unit id.
    ASSERT_TRUE(GUI::PressButton(MockAd::InterstitialText("ingame")));
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"interstitial dismissed"});
    // The in-game unit was the one shown, yet the entry flag falls too, so both must be fetched
    // again after a close.
    EXPECT_FALSE(module->entryLoaded);
    EXPECT_FALSE(module->ingameLoaded);
    EXPECT_EQ(ShownAd(), nullptr);
}

TEST_F(MockModule, FailedLoadsReportFailuresAndLeaveTheFlagsDown) {
    // Set before the fetches, so that both loads end in failure after the usual delay.
    loader().mockAdRequestResult = false;
    module->FetchRewardedVideo(1);
    module->FetchInterstitial();
    Step(kLoadFrames + 1);
    // The callbacks come in the order of the fetches, one for each, and the interstitial's carries
    // no unit.
    EXPECT_EQ(heard, (std::vector<std::string>{"receive failed u1", "interstitial receive failed"}));
    EXPECT_FALSE(module->IsRewardedVideoLoaded(1));
    EXPECT_FALSE(module->IsInterstitialLoaded());
    module->ShowRewardedVideo(1);
    // No step is needed before this check, since a successful show makes its ad object at once.
    EXPECT_EQ(ShownAd(), nullptr);
    EXPECT_EQ(module->GetDebugString(), "Cached:[Main] False False - Rewarded: False\n");
}

TEST_F(MockModule, BannersOnlyWarnAndRaiseNothing) {
    engine::ClassLogCapture log;
    module->LoadBanner();
    module->HideBanner();
    module->DestroyBanner();
    // A whole load time passes, so a delayed banner callback would be heard as well as an
    // immediate one.
    Step(kLoadFrames + 1);
    EXPECT_TRUE(heard.empty());
    // One warning for each of the three calls; they aren't reduced to a single one.
    EXPECT_EQ(log.Messages("MockAdSetter"),
              std::vector<std::string>(3, "warning: Mock banners arent supported"));
}

TEST_F(MockModule, AModuleThatIsGoneLeavesItsLoadsAndItsAdWithoutEffect) {
    module->FetchRewardedVideo(1);
    Step(kLoadFrames + 1);
    module->ShowRewardedVideo(1);
    Step();
    // The fixture gives up its reference while the ad is open. The ad object lives in the scene
    // and outlasts the module.
    module.reset();
    Step(kLoadFrames + 1);
    ASSERT_TRUE(GUI::PressButton("Success"));
    Step();
    // heard isn't cleared in this test, so the one entry is the load from before the reset;
    // neither a reward nor a dismissal was added.
    EXPECT_EQ(heard, std::vector<std::string>{"received u1"}) << "no events from a module that is gone";
    EXPECT_EQ(ShownAd(), nullptr) << "the ad still closes";
}

}  // namespace
