/*
 * Checks the timing of the main menu's rotating badges: the first wait, the turns, the hide time
 * between two badges, and how these react to missing badges, frozen time and bad values. Build
 * creates a rotation with recording badges, Run steps the engine to a point in game time while
 * switching badges on and off, and ExpectLog compares the recorded calls with the expected ones.
 * Times are game seconds, so a time scale of zero stops them all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/menus/framework/BadgeRotationController.h"
#include "game/menus/framework/MainMenuBadge.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

// What a badge was told, and when (game seconds).
struct Presentation {
    int badge;
    bool shown;
    double time;
    bool operator==(const Presentation&) const = default;
};
void PrintTo(const Presentation& p, std::ostream* os) {
    *os << "badge " << p.badge << (p.shown ? " shown" : " hidden") << " at " << p.time;
}

// A badge that notes what reaches its override, as the event badges override the base.
class NotingBadge : public MainMenuBadge {
public:
    void SetAnim(bool value) override {
        // Recorded before the base class acts, so the entry stands whatever the base then does
        // with the call.
        log->push_back({index, value, engine::Time::time()});
        MainMenuBadge::SetAnim(value);
    }
    int index = 0;
    // Points at the fixture's list and is used without a null check, so it must be set before the
    // first SetAnim; Build does that.
    std::vector<Presentation>* log = nullptr;
};

// At `time` (game seconds) badge `badge` becomes available or not.
struct Availability {
    double time;
    int badge;
    bool available;
};

struct RotationCase {
    std::string name;
    int badges;
    // Badges available from the start.
    int availableAtStart;
    // The content's times; none keeps the shipped ones (3 s and 10 s).
    std::optional<float> firstShow;
    std::optional<float> turn;
    float hideTime;
    std::vector<Availability> changes;
    double seconds;
    std::vector<Presentation> expected;
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class BadgeRotationTest : public testing_support::EngineTest {
protected:
    void Build(int count, float hideTime, std::optional<float> firstShow = {},
               std::optional<float> turn = {}) {
        // The times are written before the rotation is created, so it finds them in place from its
        // first use.
        auto globals = Content::globalVariables();
        if (firstShow) globals->timeToShowSpecialOfferBanner = *firstShow;
        if (turn) globals->specialOfferMainMenuDuration = *turn;
        // Holds the creation hooks back until Build returns. Without it the rotation would be
        // created with an empty badge list, and the badges would miss the controller they get at
        // that moment.
        engine::Engine::ConstructionScope scope(engine());
        rotation = engine::GameObject::Create("Badges").AddComponent<BadgeRotationController>();
        for (int i = 0; i < count; ++i) {
            const std::string name = "Badge" + std::to_string(i);
            engine::GameObject& holder = engine::GameObject::Create(name);
            auto* badge = holder.AddComponent<NotingBadge>();
            badge->index = i;
            badge->log = &log;
            engine::GameObject& shown = engine::GameObject::Create(name + "Shown");
            shown.transform().SetParent(&holder.transform(), false);
            // The visible part starts hidden; the badge's own object stays active as its holder.
            shown.SetActive(false);
            badge->badgeGO = engine::Handle<engine::GameObject>(&shown);
            badge->animator = engine::Handle<engine::Animator>(shown.AddComponent<engine::Animator>());
            badge->hideAnimation = engine::AnimationClip::Create("BadgeHide", hideTime);
            rotation->badges.push_back(engine::Handle<MainMenuBadge>(badge));
            badges.push_back(badge);
        }
    }
    // Steps frame by frame until `seconds` of game time, applying the changes on the way.
    void Run(double seconds, const std::vector<Availability>& changes = {}) {
        std::size_t next = 0;
        // `seconds` is a point on the game clock and not a duration: Run(2.0) followed by
        // Run(13.5) ends at 13.5. With the time scale at zero this loop would never end, which is
        // why frozen time is stepped with Step(600).
        while (engine::Time::time() < seconds) {
            // Due changes are applied before the frame is stepped, so a change set for 13.5 s
            // counts from the first frame at or after that time.
            while (next < changes.size() && changes[next].time <= engine::Time::time()) {
                badges[static_cast<std::size_t>(changes[next].badge)]->SetState(changes[next].available);
                ++next;
            }
            Step();
        }
    }
    void ExpectLog(const std::vector<Presentation>& expected, double tolerance = 0.05) {
        // Leaves the function on a length mismatch, which keeps the loop below from reading past
        // the end of the log.
        ASSERT_EQ(log.size(), expected.size()) << ::testing::PrintToString(log);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(log[i].badge, expected[i].badge) << "entry " << i;
            EXPECT_EQ(log[i].shown, expected[i].shown) << "entry " << i;
            EXPECT_NEAR(log[i].time, expected[i].time, tolerance) << "entry " << i;
        }
    }

    BadgeRotationController* rotation = nullptr;
    std::vector<NotingBadge*> badges;
    std::vector<Presentation> log;
};

class BadgeRotationTurnsTest : public BadgeRotationTest,
                               public ::testing::WithParamInterface<RotationCase> {};

TEST_P(BadgeRotationTurnsTest, PresentsOneBadgeAtATime) {
    const RotationCase& c = GetParam();
    Build(c.badges, c.hideTime, c.firstShow, c.turn);
    // Availability is set before the first frame, so the first wait counts from time 0.
    for (int i = 0; i < c.availableAtStart; ++i) badges[static_cast<std::size_t>(i)]->SetState(true);
    Run(c.seconds, c.changes);
    // Each turn that waited for the one before starts a frame or two after it ended.
    ExpectLog(c.expected, 0.15);
}

// With the shipped times a badge shows at 3 s and hides at 13 s, and after the 1 s hide the next
// shows at 14 s. The turn runs on from 13 s and not from 14 s, so that badge hides at 23 s. With a
// 1 s turn and a 2 s hide, the turn due at 5 s waits until 6 s; the next one is then overdue as
// well, so badge 1 is shown and hidden at 6 s.
INSTANTIATE_TEST_SUITE_P(
    Turns, BadgeRotationTurnsTest,
    ::testing::Values(
        RotationCase{"the first at 3 s then a turn every 10 s with the hide",
                     2,
                     2,
                     {},
                     {},
                     1.0f,
                     {},
                     25.0,
                     {{0, true, 3.0}, {0, false, 13.0}, {1, true, 14.0}, {1, false, 23.0}, {0, true, 24.0}}},
        RotationCase{"one badge is hidden and presented again at every turn",
                     1,
                     1,
                     {},
                     {},
                     1.0f,
                     {},
                     25.0,
                     {{0, true, 3.0}, {0, false, 13.0}, {0, true, 14.0}, {0, false, 23.0}, {0, true, 24.0}}},
        RotationCase{"a badge gone during the hide is not presented",
                     2,
                     2,
                     {},
                     {},
                     1.0f,
                     {{13.5, 1, false}},
                     25.0,
                     {{0, true, 3.0}, {0, false, 13.0}, {0, true, 14.0}, {0, false, 23.0}, {0, true, 24.0}}},
        RotationCase{"with none left after the hide nothing is presented",
                     1,
                     1,
                     {},
                     {},
                     1.0f,
                     {{13.5, 0, false}},
                     40.0,
                     {{0, true, 3.0}, {0, false, 13.0}}},
        RotationCase{"a turn due during a longer hide waits for it",
                     2,
                     2,
                     3.0f,
                     1.0f,
                     2.0f,
                     {},
                     11.0,
                     {{0, true, 3.0},
                      {0, false, 4.0},
                      {1, true, 6.0},
                      {1, false, 6.0},
                      {0, true, 8.0},
                      {0, false, 8.0},
                      {1, true, 10.0},
                      {1, false, 10.0}}},
        RotationCase{"the first wait counts only while a badge is available",
                     2,
                     0,
                     {},
                     {},
                     1.0f,
                     {{5.0, 1, true}},
                     12.0,
                     {{1, true, 8.0}}}),
    testing_support::CaseName{});

// The turn cases without times of their own are written for these two values, so a change in the
// defaults fails here by name first.
TEST_F(BadgeRotationTest, TheShippedTimesAreThreeAndTenSeconds) {
    auto globals = Content::globalVariables();
    EXPECT_EQ(globals->timeToShowSpecialOfferBanner, 3.0f);
    EXPECT_EQ(globals->specialOfferMainMenuDuration, 10.0f);
}

TEST_F(BadgeRotationTest, BothTimersStandStillWhileTheTimeScaleIsZero) {
    Build(2, 1.0f);
    badges[0]->SetState(true);
    badges[1]->SetState(true);
    Run(2.0);
    engine::Time::SetTimeScale(0.0f);
    // 600 frames make ten real seconds, far more than the one second still missing from the first
    // wait.
    Step(600);
    EXPECT_TRUE(log.empty()) << "ten real seconds at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    // Stops inside the hide, which runs from 13 s to 14 s, so the freeze below falls halfway
    // through it.
    Run(13.5);
    ExpectLog({{0, true, 3.0}, {0, false, 13.0}});

    // Frozen in the middle of a hide: the next badge waits with it.
    engine::Time::SetTimeScale(0.0f);
    Step(600);
    EXPECT_EQ(log.size(), 2u);
    engine::Time::SetTimeScale(1.0f);
    Run(14.5);
    ExpectLog({{0, true, 3.0}, {0, false, 13.0}, {1, true, 14.0}});
}

TEST_F(BadgeRotationTest, TimesThatAreNoTimeToWaitReadZeroWithAWarningEach) {
    // Hides the fixture's `log` inside this test; the badge entries are reached through this->log.
    engine::LogCapture log;
    Build(1, 1.0f, -3.0f, std::numeric_limits<float>::quiet_NaN());
    badges[0]->SetState(true);
    Run(3.0);
    ASSERT_FALSE(this->log.empty());
    // The time is copied from the entry itself, so just the badge and the shown flag are compared
    // here; the next check limits the time.
    EXPECT_EQ(this->log.front(), (Presentation{0, true, this->log.front().time}));
    EXPECT_LT(this->log.front().time, 0.05) << "presented at once";
    // With both waits read as zero, the 1 s hide is the sole delay: a shown and hidden pair falls
    // at about 0, 1 and 2 s, and the fourth comes after the run has ended.
    EXPECT_EQ(this->log.size(), 6u) << "a turn every hide time: shown, hidden, shown, hidden, shown, hidden";
    // One for each bad value, although the turn time is used several times during the run.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("time_to_show_special_offer_banner"));
    EXPECT_TRUE(log.Contains("special_offer_main_menu_button_duration"));
}

TEST_F(BadgeRotationTest, ABadgeWithoutAHideClipHidesAtOnceLoggedOnce) {
    engine::LogCapture log;
    Build(2, 1.0f, 1.0f, 2.0f);
    badges[0]->hideAnimation.reset();
    EXPECT_EQ(badges[0]->GetHideTime(), 0.0f);
    EXPECT_EQ(badges[1]->GetHideTime(), 1.0f);
    badges[0]->SetState(true);
    badges[1]->SetState(true);
    Run(7.5);
    // Badge 0 has no hide time, so badge 1 appears at 3 s, the moment badge 0 is hidden. Badge 1
    // hides at 5 s and takes its full second, so badge 0 returns at 6 s; its turn has run since 5
    // s and ends at 7 s.
    ExpectLog({{0, true, 1.0},
               {0, false, 3.0},
               {1, true, 3.0},
               {1, false, 5.0},
               {0, true, 6.0},
               {0, false, 7.0},
               {1, true, 7.0}},
              0.1);
    // Badge 0 was hidden twice and asked for its hide time directly, yet the missing clip is
    // reported once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(BadgeRotationTest, ShowBadgeIgnoresAnIndexOutsideTheList) {
    Build(2, 1.0f);
    badges[1]->SetState(true);
    // The index counts the available badges and not all those built. With just badge 1 available
    // the list has one entry, so 1 is already outside it and 0 selects badge 1.
    rotation->ShowBadge(1);
    rotation->ShowBadge(-1);
    EXPECT_TRUE(log.empty());
    rotation->ShowBadge(0);
    EXPECT_EQ(rotation->currentBadge.Get(), badges[1]);
    EXPECT_EQ(badges[1]->controller.Get(), rotation) << "every badge was given the rotation at its creation";
}

}  // namespace
