/*
 * Drives the popup queue frame by frame and checks the order in which popups show, the waits
 * between them and what happens to requests that cannot be shown. Request builds a menu and queues
 * it with a callback that records the real time and shows it, and a test then hides it to let the
 * queue go on. Two small scenes stand for the main menu, which brings the manager, and a ride,
 * which does not. The manager outlives a scene change, so several tests move between the two
 * scenes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/PopupManager.h"
#include "tests/game/menus/framework/MenuTestSupport.h"

namespace {

using menus_test::BuiltMenu;

constexpr const char* kHome = "PopupQueueHome";
constexpr const char* kRide = "PopupQueueRide";

// The main menu holds the manager; a ride holds nothing of the menus.
class PopupQueue : public menus_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::SceneManager::RegisterScene(kHome, [](engine::Scene&) {
            engine::GameObject::Create("PopupManager").AddComponent<PopupManager>();
        });
        engine::SceneManager::RegisterScene(kRide,
                                            [](engine::Scene&) { engine::GameObject::Create("Track"); });
        // The manager comes into being with this scene, so requests can be made as soon as SetUp
        // returns.
        Load(kHome);
    }
    void Load(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        Step();
    }
    // A popup requested by its own component, shown by its onShow and hidden by the test.
    struct Popup {
        BuiltMenu built;
        // The real time of each showing: its size tells how often the popup was shown, and an
        // empty list that it was not.
        std::vector<double> shownAt;
        MenuBase* menu() const { return built.menu; }
    };
    Popup& Request(const std::string& name, int priority, bool ready = true, float delay = 0.1f) {
        // Each popup lives in its own allocation because the callback below keeps a plain pointer
        // to it, and tests keep references. Storing them directly in the vector would leave both
        // dangling when it grows.
        popups.push_back(std::make_unique<Popup>());
        Popup& p = *popups.back();
        p.built = Make(name);
        Popup* raw = &p;
        PopupManager::AddPopup(
            p.menu(),
            [raw] {
                raw->shownAt.push_back(engine::Time::realtimeSinceStartup());
                raw->menu()->Show();
            },
            priority, ready, p.menu(), delay);
        return p;
    }
    // Steps until `done` holds; the real time then, or -1 when it did not within the frames.
    double StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        // The condition is tested before each step and once more after the last. 2000 frames are
        // about 33 seconds at 60 frames a second, longer than the queue's readiness timeout.
        // Callers compare the result with 0 to catch the -1.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return engine::Time::realtimeSinceStartup();
            Step();
        }
        return done() ? engine::Time::realtimeSinceStartup() : -1.0;
    }
    static constexpr double kFrame = 1.0 / 60.0;

    std::vector<std::unique_ptr<Popup>> popups;
};

TEST_F(PopupQueue, ShowsByAscendingPriorityWithRealTimeGapsAtTimeScaleZero) {
    // Time scale 0 stops game time for the whole test, so the gaps can pass only if the queue
    // waits in real time.
    engine::Time::SetTimeScale(0.0f);
    // The requests are made in the order 10, 3, 2, the reverse of the order in which they must
    // show.
    Popup& offer = Request("Offer", 10);
    Popup& rating = Request("Rating", 3);
    Popup& daily = Request("Daily", 2);

    ASSERT_GT(StepUntil([&] { return daily.menu()->isActive(); }), 0.0);
    EXPECT_FALSE(rating.menu()->isActive());
    // A second is ten times the 0.1 delay, so Rating staying hidden shows that the delay counts
    // from the hiding of the popup before and not from its showing.
    StepSeconds(1.0);
    EXPECT_FALSE(rating.menu()->isActive());
    daily.menu()->Hide(true);
    const double hidden = engine::Time::realtimeSinceStartup();
    const double ratingAt = StepUntil([&] { return rating.menu()->isActive(); });
    EXPECT_NEAR(ratingAt - hidden, 0.1, 3 * kFrame);
    EXPECT_FALSE(offer.menu()->isActive());

    rating.menu()->Hide(true);
    const double hidden2 = engine::Time::realtimeSinceStartup();
    EXPECT_NEAR(StepUntil([&] { return offer.menu()->isActive(); }) - hidden2, 0.1, 3 * kFrame);
    offer.menu()->Hide(true);
    // The last popup's delay of 0.1 also has to run out before the pass ends, hence the wait.
    StepSeconds(0.3);
    EXPECT_FALSE(PopupManager::Instance()->passRunning());
}

TEST_F(PopupQueue, ANotReadyRequestHoldsEveryPopupThenShowsFirstAndTheNextFollowsItsDelay) {
    Popup& daily = Request("Daily", 2);
    // Division has the lower number and so comes first, but it is not ready. Daily is ready and
    // still has to wait behind it.
    Popup& division = Request("Division", 1, false, 3.0f);
    StepSeconds(5.0);
    EXPECT_FALSE(daily.menu()->isActive());
    EXPECT_FALSE(division.menu()->isActive());

    PopupManager::SetPopupReady(division.menu());
    ASSERT_GT(StepUntil([&] { return division.menu()->isActive(); }), 0.0);
    EXPECT_TRUE(daily.shownAt.empty());
    division.menu()->Hide(true);
    const double hidden = engine::Time::realtimeSinceStartup();
    // The gap is the 3 seconds of Division, the popup just hidden, and not Daily's own 0.1. The
    // tolerance of three frames is 0.05 seconds.
    EXPECT_NEAR(StepUntil([&] { return daily.menu()->isActive(); }) - hidden, 3.0, 3 * kFrame);
}

TEST_F(PopupQueue, ARefusingPopupCostsAFrameAndItsDelay) {
    std::vector<double> asked;
    Popup& daily = Request("Daily", 2);
    BuiltMenu refusing = Make("Refusing");
    // The callback records that it was asked but shows nothing, as a popup does that declines its
    // turn.
    PopupManager::AddPopup(
        refusing.menu, [&] { asked.push_back(engine::Time::realtimeSinceStartup()); }, 1, true, refusing.menu,
        0.1f);
    ASSERT_GT(StepUntil([&] { return daily.menu()->isActive(); }), 0.0);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(daily.shownAt.size(), 1u);
    // One frame to notice that nothing was shown plus the delay of 0.1 is about 0.117 seconds. A
    // tolerance of one and a half frames accepts roughly 0.092 to 0.142.
    EXPECT_NEAR(daily.shownAt[0] - asked[0], kFrame + 0.1, 1.5 * kFrame);
}

TEST_F(PopupQueue, EqualPrioritiesBothShowBeforeTheNextPriority) {
    Popup& a = Request("DivisionResults", 1);
    Popup& b = Request("DivisionTable", 1);
    Popup& daily = Request("Daily", 2);
    for (int i = 0; i < 2; ++i) {
        // The test takes whichever of the two is showing, so it does not depend on their order,
        // just on both coming before Daily.
        ASSERT_GT(StepUntil([&] { return a.menu()->isActive() || b.menu()->isActive(); }), 0.0);
        EXPECT_TRUE(daily.shownAt.empty());
        (a.menu()->isActive() ? a : b).menu()->Hide(true);
        Step();
    }
    ASSERT_GT(StepUntil([&] { return daily.menu()->isActive(); }), 0.0);
    EXPECT_EQ(a.shownAt.size(), 1u);
    EXPECT_EQ(b.shownAt.size(), 1u);
}

TEST_F(PopupQueue, ARequestAddedWhileShowingComesLastWithoutAReadinessTest) {
    Popup& daily = Request("Daily", 2);
    ASSERT_GT(StepUntil([&] { return daily.menu()->isActive(); }), 0.0);
    // Priority 0 would put Late first and its missing readiness would hold it back, but neither
    // counts for a request added while a popup is showing.
    Popup& late = Request("Late", 0, false);
    daily.menu()->Hide(true);
    EXPECT_GT(StepUntil([&] { return late.menu()->isActive(); }), 0.0);
}

TEST_F(PopupQueue, ALateRequestOnTheMainMenuStartsAPassAndOneInARideWaitsForTheNextMainMenu) {
    // Lets the pass started by the scene find nothing and end, so that Rating has to start a new
    // one.
    StepSeconds(0.5);
    ASSERT_FALSE(PopupManager::Instance()->passRunning());
    Popup& rating = Request("Rating", 3);
    EXPECT_GT(StepUntil([&] { return rating.menu()->isActive(); }, 60), 0.0);
    rating.menu()->Hide(true);

    // The offer's menu lasts across scenes; its request is made during the ride.
    Load(kRide);
    Popup& offer = Request("Offer", 10);
    // The menu was made in the ride's scene and would be destroyed with it. Carrying it over
    // leaves the request with a menu to show on the next main menu.
    engine::DontDestroyOnLoad(&offer.menu()->gameObject());
    StepSeconds(2.0);
    EXPECT_TRUE(offer.shownAt.empty());

    PopupManager* kept = PopupManager::Instance();
    Load(kHome);
    // The scene creates a second manager on each load. The first one must stay the instance,
    // because it holds the request made during the ride.
    EXPECT_EQ(PopupManager::Instance(), kept);
    EXPECT_GT(StepUntil([&] { return offer.menu()->isActive(); }, 60), 0.0);
    // The copy that came with the scene removed itself.
    EXPECT_EQ(engine::FindObjectsOfType<PopupManager>().size(), 1u);
}

TEST_F(PopupQueue, APassOverAnEntryWhoseMenuIsDestroyed) {
    Popup& gone = Request("Gone", 1);
    Popup& daily = Request("Daily", 2);
    // The menu goes before the pass reaches its entry, so the pass must skip the entry without
    // running its callback, which would use the destroyed menu.
    engine::DestroyImmediate(&gone.menu()->gameObject());
    EXPECT_GT(StepUntil([&] { return daily.menu()->isActive(); }), 0.0);
    EXPECT_TRUE(gone.shownAt.empty());
}

TEST_F(PopupQueue, ARequestWhoseRequesterIsDestroyedIsDropped) {
    BuiltMenu requester = Make("Requester");
    int asked = 0;
    PopupManager::AddPopup(
        requester.menu, [&] { ++asked; }, 1, false, requester.menu, 3.0f);
    Popup& daily = Request("Daily", 2);
    StepSeconds(1.0);
    // The request that is not ready holds Daily back for this second, which shows that it was
    // really in the queue before its requester goes.
    EXPECT_FALSE(daily.menu()->isActive());
    engine::Destroy(&requester.menu->gameObject());
    // Ten frames are far less than the request's delay of 3 seconds, so a dropped request must not
    // cost its delay.
    EXPECT_GT(StepUntil([&] { return daily.menu()->isActive(); }, 10), 0.0);
    EXPECT_EQ(asked, 0);
}

TEST_F(PopupQueue, ARequestStillNotReadyAfterFifteenSecondsIsDroppedWithAWarning) {
    engine::LogCapture log;
    Popup& never = Request("Never", 1, false);
    Popup& daily = Request("Daily", 2);
    const double start = engine::Time::realtimeSinceStartup();
    const double shown = StepUntil([&] { return daily.menu()->isActive(); });
    // Daily is ready from the start, so the time it shows measures how long Never held the queue.
    EXPECT_NEAR(shown - start, PopupManager::kReadyTimeout, 0.2);
    EXPECT_TRUE(never.shownAt.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "still not ready"));
}

TEST_F(PopupQueue, ThePassEndsWhenTheMainMenuUnloads) {
    Popup& daily = Request("Daily", 2);
    // Both menus are carried into the ride, so Rating staying hidden is due to the pass ending and
    // not to a lost menu.
    engine::DontDestroyOnLoad(&daily.menu()->gameObject());
    Popup& rating = Request("Rating", 3);
    engine::DontDestroyOnLoad(&rating.menu()->gameObject());
    ASSERT_GT(StepUntil([&] { return daily.menu()->isActive(); }), 0.0);
    Load(kRide);
    EXPECT_FALSE(PopupManager::Instance()->passRunning());
    EXPECT_TRUE(PopupManager::Instance()->popups().empty());
    daily.menu()->Hide(true);
    StepSeconds(1.0);
    EXPECT_TRUE(rating.shownAt.empty());
}

TEST_F(PopupQueue, SetPopupReadyOfNoneOrAStrangerDoesNothing) {
    Popup& division = Request("Division", 1, false);
    BuiltMenu stranger = Make("Stranger");
    PopupManager::SetPopupReady(nullptr);
    PopupManager::SetPopupReady(stranger.menu);
    // Division is the one request in the queue, so front() is its entry, and it must still be
    // unready after both calls.
    EXPECT_FALSE(PopupManager::Instance()->popups().front().popupReady);
    PopupManager::SetPopupReady(division.menu());
    EXPECT_TRUE(PopupManager::Instance()->popups().front().popupReady);
}

TEST_F(PopupQueue, StableSortKeepsTheOrderAddedAmongEqualPriorities) {
    std::vector<QueuedPopup> list;
    for (int priority : {3, 1, 3, 1, 2}) list.emplace_back(nullptr, nullptr, priority, true, nullptr, 0.1f);
    // The delay field serves as a tag for the position in which each entry was added, since the
    // entries are otherwise alike.
    for (std::size_t i = 0; i < list.size(); ++i) list[i].delayAfterHide = static_cast<float>(i);
    std::stable_sort(list.begin(), list.end(), PopupManager::PopupsSort);
    std::vector<float> order;
    for (const auto& p : list) order.push_back(p.delayAfterHide);
    // The priorities 3, 1, 3, 1, 2 sit at positions 0 to 4: the ones are at 1 and 3, the two at 4
    // and the threes at 0 and 2.
    EXPECT_EQ(order, (std::vector<float>{1, 3, 4, 0, 2}));
    // The first two entries now both have priority 1. The comparison must be false for equals, as
    // the standard sorts require a strict order.
    EXPECT_FALSE(PopupManager::PopupsSort(list[0], list[1]));
}

TEST(PopupQueueAbsent, AddPopupWithoutAManagerLogsAnError) {
    // A bare engine without the fixture's scenes has no manager, so both static calls must cope
    // without an instance.
    engine::Engine e;
    engine::LogCapture log;
    PopupManager::AddPopup(
        nullptr, [] {}, 1, true, nullptr);
    PopupManager::SetPopupReady(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PopupManager] AddPopup without a popup manager"));
}

}  // namespace
