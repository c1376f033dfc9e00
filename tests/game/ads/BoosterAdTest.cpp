/*
 * Checks a button that offers a rewarded video and claims a booster from the backend once the
 * video has paid. The fixture sets up the ad manager, a local backend, saved data, remote config,
 * a loading wheel and the button, and the tests move time on by stepping frames. A tap shows the
 * video, its reward leads to a backend call, and Deliver runs that call so that its outcome closes
 * the wheel. The network's show script decides whether a reward comes, so it has to be set before
 * the tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/game/BoosterAd.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuController.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/backend/Analytics.h"
#include "tests/game/ads/AdRig.h"
#include "tests/sdk/LocalBackendRig.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Firebase::Prefs;
using sdk::ads::AdNetwork;
using sdk::ads::ShowScript;

constexpr const char* kClaim = "OnWatchFreeBoosterAd";
constexpr const char* kBoosterUnit = "kordavin-standin-rewarded-05";

// The game's ad manager on the stand-in network, the local backend, a loading wheel and one
// booster-ad button; a profile with `watched` of 3 daily booster ads.
class BoosterAdButton : public ads_test::AdRig {
protected:
    // The base comes first because the backend rig is built on its engine. The static data and
    // config are replaced for each test, so nothing watched in one carries into the next.
    void SetUp() override {
        AdRig::SetUp();
        backend = std::make_unique<testing_support::LocalBackendRig>(engine());
        QEL::Firebase::Core::FbFunctions::Init();
        Prefs::data = std::make_shared<PrefsData>();
        auto config = std::make_shared<BoostersData>();
        config->daily_booster_ad_limit = 3;
        FbRemoteConfig::boostersConfig = config;
        engine::GameObject::Create("MenuController").AddComponent<MenuController>();
        engine::Canvas& wheelCanvas = engine::ui::CreateCanvas("LoadingWheel", 1000);
        wheelCanvas.gameObject().AddComponent<engine::CanvasGroup>();
        wheel = wheelCanvas.gameObject().AddComponent<LoadingWheel>();
    }
    void TearDown() override {
        backend.reset();
        AdRig::TearDown();
    }
    // The button, made once the manager is up and a booster video has loaded.
    BoosterAd& MakeButton() {
        ads = &Settle();
        // Waits at most 1800 frames (60 * 30). EXPECT is used because a failing ASSERT returns
        // without a value, which a function returning a reference can't do.
        EXPECT_TRUE(
            StepUntil([&] { return ads->IsRewardedVideoReady(static_cast<int>(AdSlot::Booster)); }, 60 * 30));
        BoosterAd& ad = Build();
        Steps(1);
        return ad;
    }
    // The button as a scene makes it: wired before its creation step runs.
    BoosterAd& Build() {
        // The prefab's function fills made from inside Instantiate, and made is dereferenced right
        // after, so the function must have run by then.
        engine::Canvas& canvas = engine::ui::CreateCanvas("BoosterAdPopup", 10);
        BoosterAd* made = nullptr;
        // On the button's holder, which stays active while the button hides.
        engine::Instantiate(
            engine::Prefab{
                "Watch",
                [&](engine::GameObject& root) {
                    button = &engine::ui::CreateButton("WatchButton", root.transform(), {200.0f, 80.0f});
                    made = root.AddComponent<BoosterAd>();
                    made->buttonRewardedVideo = button;
                }},
            &canvas.transform());
        return *made;
    }
    // The first frame lets the game queue its call, RunAll does the queued work, and the second
    // frame lets the result reach the game.
    void Deliver() {
        Steps(1);
        backend->workers->RunAll();
        Steps(1);
    }
    // Counts calls made, whatever their outcome, so a claim that faults counts too.
    std::size_t Claims() const { return backend->backend->CallsTo(kClaim).size(); }
    static bool Logged(const std::string& name) {
        const auto& events = sdk::backend::Analytics::events();
        return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.name == name; });
    }

    std::unique_ptr<testing_support::LocalBackendRig> backend;
    // Plain pointers to objects that the fixture doesn't own. ads stays null until a test settles
    // the rig, button until Build.
    LoadingWheel* wheel = nullptr;
    MyAdManager* ads = nullptr;
    engine::Button* button = nullptr;
};

struct VideoCase {
    std::string name;
    ShowScript show;
    std::size_t claims;
};
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class BoosterAdVideo : public BoosterAdButton, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(BoosterAdVideo, OnlyAPaidVideoClaimsTheBoosterAndTheWheelCloses) {
    backend->backend->On(kClaim).Reply(
        R"({"boostersAdsWatched":1,"boostersAdReset":"","boosterId":1,"boosters":[0,1,0]})");
    AdNetwork::Current().SetShow(kBoosterUnit, GetParam().show);
    MakeButton();
    // The button looks at the ad state once in this many frames, so stepping that many covers one
    // check.
    Steps(RewardedAdBase::kCheckEveryFrames);
    ASSERT_TRUE(button->gameObject().activeSelf());
    ASSERT_TRUE(button->interactable());
    const engine::UiResult tap = button->Click();
    ASSERT_TRUE(tap.ok) << tap.reason;
    Steps(3);
    EXPECT_EQ(AdNetwork::Current().Count(AdNetwork::Kind::RewardedShow, kBoosterUnit), 1);
    Deliver();
    EXPECT_EQ(Claims(), GetParam().claims);
    EXPECT_EQ(Logged("booster_ad_watch_2"), GetParam().claims == 1);
    EXPECT_FALSE(wheel->isActive());
    // A later video of any slot claims nothing more for this one.
    Steps(3);
    EXPECT_EQ(Claims(), GetParam().claims);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BoosterAdVideo,
                         ::testing::Values(VideoCase{"WatchedToTheEnd", ShowScript::WatchToEnd(1), 1u},
                                           VideoCase{"ClosedEarly", ShowScript::CloseEarly(1), 0u}),
                         testing_support::CaseName());

TEST_F(BoosterAdButton, OnlyItsOwnShowsRewardPaysAndOnlyUntilTheVideoIsGone) {
    backend->backend->On(kClaim).Reply(
        R"({"boostersAdsWatched":1,"boostersAdReset":"","boosterId":1,"boosters":[0,1,0]})");
    // Closing early pays nothing itself, so a claim could only come from the rewards raised by
    // hand below.
    AdNetwork::Current().SetShow(kBoosterUnit, ShowScript::CloseEarly(1));
    MakeButton();
    Steps(RewardedAdBase::kCheckEveryFrames);
    bool dismissed = false;
    auto watch = MyAdManager::Events().RewardedVideoDismissedEvent.Subscribe(
        [&](const std::string& id) { dismissed = dismissed || id == kBoosterUnit; });
    ASSERT_TRUE(button->Click().ok);
    // Another slot's reward while this video plays is not this button's.
    MyAdManager::Events().RewardedVideoReceivedRewardEvent.Raise("kordavin-standin-rewarded-01");
    ASSERT_TRUE(StepUntil([&] { return dismissed; }, 60 * 10));
    Deliver();
    EXPECT_EQ(Claims(), 0u);
    // Once the video was dismissed unpaid, a late reward of its unit pays nothing either.
    MyAdManager::Events().RewardedVideoReceivedRewardEvent.Raise(kBoosterUnit);
    Deliver();
    EXPECT_EQ(Claims(), 0u);
}

TEST_F(BoosterAdButton, AFailedClaimOnlyClosesTheWheel) {
    backend->backend->On(kClaim).Fault();
    // No show script is set; the one claim expected below relies on the default show paying its
    // reward.
    MakeButton();
    Steps(RewardedAdBase::kCheckEveryFrames);
    ASSERT_TRUE(button->Click().ok);
    Steps(3);
    // The wheel is open between the reward and the backend's answer, which can't come before
    // Deliver runs the workers.
    EXPECT_TRUE(wheel->isActive());
    Deliver();
    EXPECT_EQ(Claims(), 1u);
    EXPECT_FALSE(wheel->isActive());
    EXPECT_FALSE(Logged("booster_ad_watch_2"));
}

TEST_F(BoosterAdButton, AtTheDailyLimitItStaysVisibleButTakesNoTaps) {
    Prefs::data->boostersAdsWatched = 3;
    MakeButton();
    Steps(RewardedAdBase::kCheckEveryFrames);
    EXPECT_TRUE(button->gameObject().activeSelf()) << "always on offer";
    EXPECT_FALSE(button->interactable());
    // Nothing tells the button of the change: 2 is below the limit of 3, and its next periodic
    // check has to find that.
    Prefs::data->boostersAdsWatched = 2;
    Steps(RewardedAdBase::kCheckEveryFrames);
    EXPECT_TRUE(button->interactable()) << "within ten frames";
}

TEST_F(BoosterAdButton, MadeBeforeAnyVideoItHidesUntilOneLoads) {
    ads = &Settle();
    // Build is called directly, since MakeButton would first wait for a video.
    Build();
    Steps(1);
    // The loading time isn't fixed here. If a video came before this frame, the hidden state can't
    // be seen, so the test skips rather than fails.
    if (ads->IsRewardedVideoReady(static_cast<int>(AdSlot::Booster)))
        GTEST_SKIP() << "a video was already there";
    EXPECT_FALSE(button->gameObject().activeSelf());
    ASSERT_TRUE(
        StepUntil([&] { return ads->IsRewardedVideoReady(static_cast<int>(AdSlot::Booster)); }, 60 * 30));
    Steps(RewardedAdBase::kCheckEveryFrames);
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_TRUE(button->interactable());
}

}  // namespace
