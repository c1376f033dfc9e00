// The library's developer sample: its channels, its panel and the next-weekday rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gui.h"
#include "engine/format/DateTime.h"
#include "game/services/notifications/GUIGrid.h"
#include "game/services/notifications/NotificationsExample.h"
#include "sdk/android/NotificationPlugin.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Notifications::GUIGrid;
using QEL::Notifications::NotificationsExample;
using Plugin = sdk::android::NotificationPlugin;
using engine::DayOfWeek;

// Gives the tests a clock fixed at UTC+2, the sample component and a way to print local times with
// their weekday.
class NotificationsExampleTest : public testing_support::EngineTest {
protected:
    // Sets the clock from a local time by taking off the two hours of offset: "2026-05-06 12:00"
    // becomes 10:00 UTC. A text that does not parse fails the test but returns from this helper
    // alone, leaving the earlier time in place.
    void SetLocalNow(const std::string& text) {
        auto& calendar = dynamic_cast<engine::TestUtcClock&>(engine().utcClock());
        calendar.SetLocalOffsetMinutes(120);
        const auto local = engine::DateTime::ParseExact(text, "yyyy-MM-dd HH:mm");
        ASSERT_TRUE(local);
        calendar.SetUtcNowTicks(local->ticks() - 120 * engine::TimeSpan::TicksPerMinute);
    }
    NotificationsExample* Make() {
        return engine::GameObject::Create("NotificationsExample").AddComponent<NotificationsExample>();
    }
    // Puts the weekday's name last, after a space; the weekday test relies on that when it cuts
    // the name out again.
    static std::string LocalText(engine::DateTime t) { return t.ToString("yyyy-MM-dd HH:mm dddd"); }
};

TEST_F(NotificationsExampleTest, CreationMakesFiveChannelsAndClearsEverything) {
    Make();
    std::vector<std::string> methods;
    for (const auto& c : Plugin::calls()) methods.push_back(c.method);
    // Compares the whole list, so the order counts too: set-up first, then the five channels, then
    // the clearing of old notifications.
    EXPECT_EQ(methods,
              (std::vector<std::string>{"_init", "_createChannel", "_createChannel", "_createChannel",
                                        "_createChannel", "_createChannel", "_clearAll"}));
    EXPECT_EQ(Plugin::calls()[0].args, (sdk::android::JavaArgs{true}));
    // Fatal, so that the lookups below, which throw on a missing channel, are reached with the
    // right number of channels.
    ASSERT_EQ(Plugin::channels().size(), 5u);
    const auto& high = Plugin::channels().at("high_importance");
    EXPECT_EQ(high.importance, 4);
    EXPECT_TRUE(high.soundEnabled);
    EXPECT_EQ(high.customSound, "custom_sound");
    EXPECT_EQ(high.displayName, "High importance notifications");
    EXPECT_EQ(Plugin::channels().at("basic").importance, 3);
    EXPECT_TRUE(Plugin::channels().at("basic").vibrating);
    EXPECT_EQ(Plugin::channels().at("low_importance").importance, 2);
    EXPECT_EQ(Plugin::channels().at("s_low_importance").importance, 1);
    EXPECT_EQ(Plugin::channels().at("none_importance").description, "Only the lowest importance notifs");
}

// Drives the panel as a player would: a press is queued by PressButton and takes effect in the
// following Step, so the plugin's records are looked at after that Step.
TEST_F(NotificationsExampleTest, ThePanelsButtonsScheduleAndRemoveSamples) {
    SetLocalNow("2026-05-06 12:00");
    Make();
    Step(2);
    const auto& pass = engine::GUI::LastPass();
    ASSERT_FALSE(pass.empty());
    EXPECT_EQ(pass[0].fontSize, 30);
    // 1080 over 9 columns is 120 and 1920 over 10 rows is 192, so a button at x 360 and 360 wide
    // starts at the fourth column and covers three.
    EXPECT_EQ(GUIGrid::cellWidth(), 1080 / 9);
    EXPECT_EQ(GUIGrid::cellHeight(), 1920 / 10);
    EXPECT_EQ(pass[1].text, "High importance 2");
    EXPECT_EQ(pass[1].rect.x, 360.0f);
    EXPECT_EQ(pass[1].rect.width, 360.0f);
    EXPECT_EQ(engine::GUI::fontSize(), 14) << "the pass's own size comes back";
    // The cells are measured once a run.
    engine::Screen::SetResolution(900, 1000);
    // With 900 pixels the cell would be 100 wide and the button would move to 300. It stays at 360
    // because the first measurement is kept.
    Step();
    EXPECT_EQ(engine::GUI::LastPass()[1].rect.x, 360.0f);

    ASSERT_TRUE(engine::GUI::PressButton("Repeating 2 and once 3"));
    Step();
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(Plugin::pending().size(), 2u);
    const auto& repeating = Plugin::pending()[0].data;
    EXPECT_EQ(repeating.id, 2);
    // One press schedules two samples: id 2 repeats every 60,000 ms, one minute, while id 3 has 0,
    // which stands for a single firing.
    EXPECT_EQ(repeating.millisToRepeat, 60000);
    EXPECT_EQ(repeating.channelId, "basic");
    EXPECT_EQ(repeating.title, "example_titlehigh");
    EXPECT_EQ(repeating.status, "example_statushigh");
    EXPECT_EQ(Plugin::pending()[1].data.id, 3);
    EXPECT_EQ(Plugin::pending()[1].data.millisToRepeat, 0);
    // Two seconds ahead of the frame that drew the press.
    EXPECT_EQ(Plugin::pending()[1].fireUtcMillis - engine::DateTime::UtcNow().ToUnixMilliseconds(), 2000);

    ASSERT_TRUE(engine::GUI::PressButton("High importance 2"));
    Step();
    EXPECT_EQ(Plugin::pending().back().data.channelId, "high_importance");
    EXPECT_EQ(Plugin::pending().back().data.content, "example_contenturgent");
    EXPECT_TRUE(Plugin::pending().back().data.soundEnabled);
    ASSERT_TRUE(engine::GUI::PressButton("Remove 1 and 2"));
    Step();
    // The button takes away what was pending under id 2, from both earlier presses. Nothing was
    // pending under id 1, and that does no harm. Id 3 is left.
    EXPECT_EQ(Plugin::pending().size(), 1u);
    EXPECT_EQ(Plugin::pending()[0].data.id, 3);
    ASSERT_TRUE(engine::GUI::PressButton("Sunday 13"));
    Step();
    EXPECT_EQ(Plugin::pending().back().data.id, 13);
    EXPECT_EQ(Plugin::pending().back().data.title, "example_title_Sunday");
    // 7 x 24 x 3600 x 1000 ms, one week.
    EXPECT_EQ(Plugin::pending().back().data.millisToRepeat, 604800000);
    // The count before the press; the button must leave the plugin's call log as it was.
    const std::size_t calls = Plugin::calls().size();
    ASSERT_TRUE(engine::GUI::PressButton("Current id"));
    Step();
    EXPECT_EQ(Plugin::calls().size(), calls) << "no action";
    ASSERT_TRUE(engine::GUI::PressButton("Remove all"));
    Step();
    EXPECT_TRUE(Plugin::pending().empty());
}

// One start time with two expected dates. The nearest date is the target hour on the first such
// weekday, today included, even if that hour has passed. The firing date is the same one, or a
// week later when fewer than four hours remain.
struct WeekdayCase {
    std::string name;
    std::string now;
    DayOfWeek day;
    bool repeating;
    std::string nearest;
    std::string fires;
};
void PrintTo(const WeekdayCase& c, std::ostream* os) { *os << c.name; }

class NextWeekdayTest : public NotificationsExampleTest, public ::testing::WithParamInterface<WeekdayCase> {};

// The target hour is 17:00. From 13:00 exactly four hours remain and the date stays on 6 May; from
// 14:00 only three remain and it moves to 13 May. At 20:00 the nearest date is already past, and
// the same rule moves it on.
TEST_P(NextWeekdayTest, FiresOnTheNextSuchDayAtLeastFourHoursAhead) {
    const WeekdayCase& c = GetParam();
    SetLocalNow(c.now);
    auto* sample = Make();
    EXPECT_EQ(LocalText(NotificationsExample::NearestWeekday(c.day, NotificationsExample::targetHour)),
              c.nearest);
    const auto n =
        sample->CreateNotificationNextWeekday(10, c.day, NotificationsExample::targetHour, c.repeating);
    EXPECT_EQ(LocalText(n.timeToFire), c.fires);
    EXPECT_EQ(n.millisToRepeat, c.repeating ? 604800000 : 0);
    EXPECT_EQ(n.channel->id, "basic");
    // The text after the last space of the expected date is the weekday, so "2026-05-13 17:00
    // Wednesday" gives "example_content_Wednesday".
    EXPECT_EQ(n.content, "example_content_" + c.fires.substr(c.fires.rfind(' ') + 1));
}

// 2026-05-06 is a Wednesday.
INSTANTIATE_TEST_SUITE_P(
    Days, NextWeekdayTest,
    ::testing::Values(WeekdayCase{"wednesday at 12 is today at 17", "2026-05-06 12:00", DayOfWeek::Wednesday,
                                  false, "2026-05-06 17:00 Wednesday", "2026-05-06 17:00 Wednesday"},
                      WeekdayCase{"exactly four hours ahead stays", "2026-05-06 13:00", DayOfWeek::Wednesday,
                                  false, "2026-05-06 17:00 Wednesday", "2026-05-06 17:00 Wednesday"},
                      WeekdayCase{"wednesday at 14 is next week", "2026-05-06 14:00", DayOfWeek::Wednesday,
                                  false, "2026-05-06 17:00 Wednesday", "2026-05-13 17:00 Wednesday"},
                      WeekdayCase{"wednesday evening is next week", "2026-05-06 20:00", DayOfWeek::Wednesday,
                                  false, "2026-05-06 17:00 Wednesday", "2026-05-13 17:00 Wednesday"},
                      WeekdayCase{"sunday from a wednesday", "2026-05-06 12:00", DayOfWeek::Sunday, false,
                                  "2026-05-10 17:00 Sunday", "2026-05-10 17:00 Sunday"},
                      WeekdayCase{"friday from a saturday", "2026-05-09 09:00", DayOfWeek::Friday, false,
                                  "2026-05-15 17:00 Friday", "2026-05-15 17:00 Friday"},
                      WeekdayCase{"repeating weekly", "2026-05-06 12:00", DayOfWeek::Saturday, true,
                                  "2026-05-09 17:00 Saturday", "2026-05-09 17:00 Saturday"}),
    testing_support::CaseName{});

}  // namespace
