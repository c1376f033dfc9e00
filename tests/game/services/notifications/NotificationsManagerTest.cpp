// The game's reminders on pause, from profile fixtures, against the plugin stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/format/DateTime.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/services/notifications/NotificationsManager.h"
#include "sdk/android/NotificationPlugin.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using Plugin = sdk::android::NotificationPlugin;
using QEL::Firebase::Prefs;

// The device is at UTC+2.
constexpr int kOffsetMinutes = 120;

// A crate as the tests write it; SetCrates turns it into a profile entry with an absolute end
// time.
struct Crate {
    bool active;
    // Matches the Id of a crate in the fixture's content: 0, 1 or 7. Another number stands for a
    // crate the content does not know.
    int type;
    // When its opening ends, from now.
    int minutesFromNow;
};

// Prepares clock, remote settings, content and profile so that a pause at 20:00 local time has
// known results. The tests change single values, make the manager, send a pause and read back what
// reached the plugin.
class NotificationsManagerTest : public testing_support::EngineTest {
protected:
    // The settings, content and profile are reached through static members, so they are given
    // known values before each test. The clock comes first, since the later helpers work out their
    // times from it.
    void SetUp() override {
        EngineTest::SetUp();
        Calendar().SetLocalOffsetMinutes(kOffsetMinutes);
        SetLocalNow("2026-05-04 20:00");
        auto& config = FbRemoteConfig::notificationsConfig;
        config.general_channel_on = true;
        config.chests_channel_on = true;
        // Counted from a pause at 20:00, these delays give the away reminder at 20:00 the next
        // day, the open reminder at 20:05 and the unlock reminder at 21:00.
        config.notif_absent_delay_hours = 24;
        config.notif_to_open_delay_minutes = 5;
        config.notif_to_unlock_delay_minutes = 60;
        FbRemoteConfig::dailyRewardsConfig.daily_rewards_active = true;
        auto content = std::make_shared<ContentData>();
        content->lootboxes = std::make_shared<LootboxesData>();
        // Type 7 is in the content but has no long name in the string tables, which lets tests
        // reach the case of a missing text. Type 5 is left out for the case of missing content.
        for (auto [id, name] : {std::pair{0, "Silver_Crate"}, {1, "Gold_Crate"}, {7, "Mystery_Crate"}}) {
            LootboxData box;
            box.Id = id;
            box.box_name = name;
            content->lootboxes->lootboxes.push_back(box);
        }
        Content::data = content;
        // The fixture keeps its own pointer to the profile it hands to Prefs, so a test can go on
        // changing the profile after set-up.
        profile = std::make_shared<PrefsData>();
        profile->mvpTutorialCompleted = true;
        // Makes an empty list, which differs from no list: an empty one leads to the unlock
        // reminder, a missing one does not.
        profile->lootboxes.emplace();
        Prefs::Init(profile);
    }

    engine::TestUtcClock& Calendar() { return dynamic_cast<engine::TestUtcClock&>(engine().utcClock()); }
    // A text that does not parse is recorded as a failure and replaced by a default date, so the
    // caller can go on.
    static engine::DateTime Local(const std::string& text) {
        auto t = engine::DateTime::ParseExact(text, "yyyy-MM-dd HH:mm");
        EXPECT_TRUE(t) << text;
        return t.value_or(engine::DateTime());
    }
    // UTC ticks of a local time.
    static std::int64_t UtcTicks(const std::string& localText) {
        // Takes off the two hours, so 20:00 local becomes the ticks of 18:00 UTC.
        return Local(localText).ticks() - std::int64_t{kOffsetMinutes} * engine::TimeSpan::TicksPerMinute;
    }
    void SetLocalNow(const std::string& text) { Calendar().SetUtcNowTicks(UtcTicks(text)); }
    // Replaces the whole list. End times count from the clock as it stands, so a test that moves
    // the clock has to do so before calling this.
    void SetCrates(const std::vector<Crate>& crates) {
        profile->lootboxes.emplace();
        const std::int64_t now = engine::DateTime::UtcNow().ticks();
        int slot = 0;
        for (const Crate& c : crates)
            profile->lootboxes->push_back(
                {c.active, c.type, now + c.minutesFromNow * engine::TimeSpan::TicksPerMinute, slot++});
    }

    // The name can be chosen so that a test can tell a second manager from the first.
    NotificationsManager* Make(const std::string& name = "NotificationsManager") {
        return engine::GameObject::Create(name).AddComponent<NotificationsManager>();
    }
    // "id at local time: title / content" of every scheduling request since the last look.
    std::vector<std::string> Requests() {
        // Reads the plugin's log from where the last look stopped and moves that mark to the end.
        // Calls other than scheduling are passed over, and a later Methods() will not show them
        // either.
        std::vector<std::string> out;
        for (; seen < Plugin::calls().size(); ++seen) {
            const auto& call = Plugin::calls()[seen];
            if (call.method != "_scheduleNotification") continue;
            const auto* r = sdk::android::JavaRecord::From(call.args.at(0), Plugin::kNotifDataClass);
            // Turned back into local time, so the expectations can be written in the device's
            // time. Seconds are dropped from the text.
            const std::string at = engine::DateTime::FromUnixMilliseconds(r->GetLong("millisToFire"))
                                       .ToLocalTime()
                                       .ToString("yyyy-MM-dd HH:mm");
            out.push_back(std::to_string(r->GetInt("id")) + " at " + at + ": " + r->GetString("title") +
                          " / " + r->GetString("content"));
        }
        return out;
    }
    // Lists the names of the calls since the last look, scheduling ones included. It shares its
    // mark with Requests(), so calling it and ignoring the result is a way to discard what came
    // before.
    std::vector<std::string> Methods() {
        std::vector<std::string> out;
        for (; seen < Plugin::calls().size(); ++seen) out.push_back(Plugin::calls()[seen].method);
        return out;
    }

    std::shared_ptr<PrefsData> profile;
    // How many entries of the plugin's log have been looked at already, by Requests() or
    // Methods().
    std::size_t seen = 0;
};

// Unlike the developer sample, the game makes a single channel. The clearing comes last and drops
// reminders left from an earlier run.
TEST_F(NotificationsManagerTest, CreationSetsUpThePluginWithTheOneChannelAndClearsEverything) {
    Make();
    EXPECT_EQ(Methods(), (std::vector<std::string>{"_init", "_createChannel", "_clearAll"}));
    EXPECT_EQ(Plugin::calls()[0].args, (sdk::android::JavaArgs{true}));
    EXPECT_EQ(Plugin::calls()[2].args, (sdk::android::JavaArgs{true}));
    ASSERT_EQ(Plugin::channels().count("high_importance"), 1u);
    const auto& channel = Plugin::channels().at("high_importance");
    EXPECT_EQ(channel.displayName, "Basic notifications");
    EXPECT_EQ(channel.description, "All of the notifications");
    EXPECT_EQ(channel.importance, 4);
    EXPECT_TRUE(channel.vibrating);
    EXPECT_TRUE(channel.soundEnabled);
    EXPECT_EQ(channel.customSound, "custom_sound");

    // A second manager removes itself and touches nothing.
    auto* second = Make("SecondManager");
    // The second manager is destroyed during the next Step, so it is watched through a handle,
    // which then turns empty. The raw pointer must not be used after that.
    engine::Handle<NotificationsManager> handle(second);
    EXPECT_TRUE(Methods().empty());
    Step();
    EXPECT_FALSE(handle.Get());
    ASSERT_NE(NotificationsManager::instance(), nullptr);
    EXPECT_EQ(NotificationsManager::instance()->gameObject().name(), "NotificationsManager");
}

TEST_F(NotificationsManagerTest, EachPauseSchedulesOnceAndEachReturnClearsEverything) {
    Make();
    // Discards the calls made on creation.
    Methods();
    engine().SendApplicationPause(true);
    // The crate list is empty and no daily reward is due, so two reminders remain: the away one
    // and the unlock one.
    const auto first = Requests();
    EXPECT_EQ(first.size(), 2u);
    const auto& pending = Plugin::pending();
    ASSERT_EQ(pending.size(), 2u);
    // Several reminders go out in one pause, and each must leave the ones before it standing.
    EXPECT_FALSE(pending[0].data.clearPreviousNotifications);
    EXPECT_EQ(pending[0].data.millisToRepeat, 0);
    EXPECT_EQ(pending[0].data.iconName, "");
    EXPECT_EQ(pending[0].data.channelId, "high_importance");
    EXPECT_EQ(pending[0].data.status, pending[0].data.title);
    EXPECT_TRUE(pending[0].data.soundEnabled);

    // A second pause without a return would hold each reminder twice.
    engine().SendApplicationPause(true);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Plugin::pending().size(), 2u);

    engine().SendApplicationPause(false);
    // The scheduling calls were already consumed by Requests(), so the clearing is all that is
    // left to see.
    EXPECT_EQ(Methods(), (std::vector<std::string>{"_clearAll"}));
    EXPECT_EQ(Plugin::calls().back().args, (sdk::android::JavaArgs{true}));
    EXPECT_TRUE(Plugin::pending().empty());
    engine().SendApplicationPause(true);
    // No frame is stepped in between and the clock stays put, so the times are equal as well as
    // the texts.
    EXPECT_EQ(Requests(), first) << "after a return the next pause schedules afresh";
}

// The defaults describe a player past the tutorial with all reminder groups on and an empty crate
// list, so a case names just what it changes. The cases use designated initializers, which must
// follow the order of the members here.
struct ManagerCase {
    std::string name;
    std::string now = "2026-05-04 20:00";
    bool tutorial = true;
    bool profile = true;
    bool general = true;
    bool chests = true;
    bool daily = true;
    // When the next daily reward is due, local; none for 0 (the past).
    std::string dailyDue = "";
    // None: the profile has no crate list.
    std::optional<std::vector<Crate>> crates = std::vector<Crate>{};
    // In the order the manager requests them, which need not be the order of their times.
    std::vector<std::string> expected = {};
};
void PrintTo(const ManagerCase& c, std::ostream* os) { *os << c.name; }

class ManagerTableTest : public NotificationsManagerTest,
                         public ::testing::WithParamInterface<ManagerCase> {};

// These repeat the wording of the English table as "title / content" and start after the time, so
// a changed text has to be changed here too. The one for an unlocked crate stops before the
// crate's name, which the cases append.
const std::string kAway = ": Your bike misses you! / Come back and win a duel today.";
const std::string kDaily = ": Your bike misses you! / Your daily reward is ready!";
const std::string kUnlocked = ": Crate unlocked! / Your ";
const std::string kOpen = ": A crate is waiting / Open your crate and collect new parts.";
const std::string kUnlock = ": Unlock a crate / None of your crates is unlocking. Start one now!";

// The clock is set before the crates, whose end times count from it, and everything is in place
// before the manager is made and paused.
TEST_P(ManagerTableTest, APauseRequestsTheseNotifications) {
    const ManagerCase& c = GetParam();
    SetLocalNow(c.now);
    profile->mvpTutorialCompleted = c.tutorial;
    // The profile holds this date as UTC ticks. An empty text leaves the field at its default, for
    // which no daily reminder is expected.
    if (!c.dailyDue.empty()) profile->lastDailyDate = UtcTicks(c.dailyDue);
    if (c.crates) {
        SetCrates(*c.crates);
    } else {
        profile->lootboxes.reset();
    }
    // Drops the profile the game sees; the fixture still holds its own pointer.
    if (!c.profile) Prefs::data.reset();
    FbRemoteConfig::notificationsConfig.general_channel_on = c.general;
    FbRemoteConfig::notificationsConfig.chests_channel_on = c.chests;
    FbRemoteConfig::dailyRewardsConfig.daily_rewards_active = c.daily;
    Make();
    engine().SendApplicationPause(true);
    EXPECT_EQ(Requests(), c.expected);
}

// Ids: 0 away, 1 crate unlocked, 2 crate waiting, 3 start one, 4 daily reward. A reward due at
// 03:30 or 07:59 waits until 08:00, one at 00:30 keeps its time, and one already due gives
// nothing. Running crates give 1 at their end, in list order: 180 minutes from 20:00 is 23:00 and
// comes before 20:30. An active crate rules out 3, even if it has ended or the content does not
// know it.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ManagerTableTest,
    ::testing::Values(
        ManagerCase{.name = "before the tutorial", .tutorial = false, .dailyDue = "2026-05-05 10:00"},
        ManagerCase{.name = "no profile", .profile = false},
        ManagerCase{
            .name = "no crate list", .crates = std::nullopt, .expected = {"0 at 2026-05-05 20:00" + kAway}},
        ManagerCase{.name = "an empty crate list",
                    .expected = {"0 at 2026-05-05 20:00" + kAway, "3 at 2026-05-04 21:00" + kUnlock}},
        ManagerCase{.name = "both groups off", .general = false, .chests = false},
        ManagerCase{.name = "daily reset at 03 30 waits for 08 00",
                    .chests = false,
                    .dailyDue = "2026-05-05 03:30",
                    .expected = {"0 at 2026-05-05 20:00" + kAway, "4 at 2026-05-05 08:00" + kDaily}},
        ManagerCase{.name = "daily reset at 00 30 stays",
                    .chests = false,
                    .dailyDue = "2026-05-05 00:30",
                    .expected = {"0 at 2026-05-05 20:00" + kAway, "4 at 2026-05-05 00:30" + kDaily}},
        ManagerCase{.name = "daily reset at 07 59 and 08 00 edges",
                    .now = "2026-05-04 07:00",
                    .chests = false,
                    .dailyDue = "2026-05-04 07:59",
                    .expected = {"0 at 2026-05-05 07:00" + kAway, "4 at 2026-05-04 08:00" + kDaily}},
        ManagerCase{.name = "daily reset already due",
                    .chests = false,
                    .dailyDue = "2026-05-04 19:00",
                    .expected = {"0 at 2026-05-05 20:00" + kAway}},
        ManagerCase{.name = "daily rewards off",
                    .chests = false,
                    .daily = false,
                    .dailyDue = "2026-05-05 10:00",
                    .expected = {"0 at 2026-05-05 20:00" + kAway}},
        ManagerCase{.name = "two running crates in list order",
                    .general = false,
                    .crates = std::vector<Crate>{{true, 1, 180}, {true, 0, 30}},
                    .expected = {"1 at 2026-05-04 23:00" + kUnlocked + "Gold crate is ready to open.",
                                 "1 at 2026-05-04 20:30" + kUnlocked + "Silver crate is ready to open."}},
        ManagerCase{.name = "one running crate prevents 3",
                    .general = false,
                    .crates = std::vector<Crate>{{true, 0, 30}, {false, 1, 0}},
                    .expected = {"1 at 2026-05-04 20:30" + kUnlocked + "Silver crate is ready to open."}},
        ManagerCase{.name = "an ended crate gives 2 and no 3",
                    .general = false,
                    .crates = std::vector<Crate>{{true, 1, -10}},
                    .expected = {"2 at 2026-05-04 20:05" + kOpen}},
        ManagerCase{.name = "only crates that are not active give 3",
                    .general = false,
                    .crates = std::vector<Crate>{{false, 0, 30}, {false, 1, -30}},
                    .expected = {"3 at 2026-05-04 21:00" + kUnlock}},
        ManagerCase{.name = "a crate type the content lacks still counts as active",
                    .general = false,
                    .crates = std::vector<Crate>{{true, 5, 30}},
                    .expected = {}},
        ManagerCase{.name = "a crate whose long name the table lacks",
                    .general = false,
                    .crates = std::vector<Crate>{{true, 7, 30}, {true, 0, 60}},
                    .expected = {"1 at 2026-05-04 21:00" + kUnlocked + "Silver crate is ready to open."}}),
    testing_support::CaseName{});

// A day later on the local clock is 20:00 again, and the plugin gets the same moment as 18:00 UTC.
TEST_F(NotificationsManagerTest, AbsentFor24HoursFromAPauseAt20IsAt20TheNextDay) {
    // Leaves the away reminder as the single pending entry.
    FbRemoteConfig::notificationsConfig.chests_channel_on = false;
    Make();
    engine().SendApplicationPause(true);
    ASSERT_EQ(Plugin::pending().size(), 1u);
    const auto fire = engine::DateTime::FromUnixMilliseconds(Plugin::pending()[0].fireUtcMillis);
    EXPECT_EQ(fire.ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss"), "2026-05-05 20:00:00");
    EXPECT_EQ(fire.ToString("HH:mm"), "18:00") << "fired in UTC";
}

// A delay that cannot be turned into a firing time: not a number, infinite or negative.
struct DelayCase {
    std::string name;
    float delay;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class BadDelayTest : public NotificationsManagerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(BadDelayTest, SchedulesNothingForItsNotificationAndWarnsOnce) {
    FbRemoteConfig::notificationsConfig.notif_absent_delay_hours = GetParam().delay;
    FbRemoteConfig::notificationsConfig.notif_to_unlock_delay_minutes = GetParam().delay;
    FbRemoteConfig::notificationsConfig.notif_to_open_delay_minutes = GetParam().delay;
    // The crate ended five minutes ago and is active, so the open reminder's delay is used. For
    // the same reason the unlock reminder does not come up, and its equally bad delay causes no
    // warning.
    SetCrates({{true, 0, -5}});
    engine::LogCapture log;
    Make();
    // Two rounds show that the warnings are not repeated: two bad delays over two pauses would
    // otherwise make four.
    for (int i = 0; i < 2; ++i) {
        engine().SendApplicationPause(true);
        engine().SendApplicationPause(false);
    }
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u) << "absent and to-open, once each";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "notif_absent_delay_hours"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "notif_to_open_delay_minutes"));
}

INSTANTIATE_TEST_SUITE_P(Delays, BadDelayTest,
                         ::testing::Values(DelayCase{"nan", std::numeric_limits<float>::quiet_NaN()},
                                           DelayCase{"infinite", std::numeric_limits<float>::infinity()},
                                           DelayCase{"negative", -1.0f}),
                         testing_support::CaseName{});

// Covers two ways to a missing text: a crate whose name id is in no table, and a direct request
// with an unknown content id.
TEST_F(NotificationsManagerTest, AMissingTextIdIsNotScheduledAndNamedInAWarning) {
    engine::LogCapture log;
    Make();
    // Type 7 is "Mystery_Crate" in the content; the id made from it is in lower case with a
    // prefix, as the warning below shows.
    SetCrates({{true, 7, 30}});
    engine().SendApplicationPause(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"lootbox_name_long_mystery_crate\""));
    auto* manager = NotificationsManager::instance();
    ASSERT_NE(manager, nullptr);
    // Discards what the pause scheduled, so the check below sees the direct request alone.
    Requests();
    manager->SetNotification(9, engine::DateTime::Now(), 0, "notif_absent_title", "notif_absent_title",
                             "notif_no_such_text", {});
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "notification 9 not scheduled"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"notif_no_such_text\""));
    // "#ARGH" is the lookup's mark for a missing text, and it must not end up in a reminder a
    // player would see.
    for (const auto& p : Plugin::pending()) EXPECT_EQ(p.data.content.find("#ARGH"), std::string::npos);
}

// Both crates are running, so the unlock reminder stays away although no crate reminder can be
// worded.
TEST_F(NotificationsManagerTest, WithoutContentARunningCrateGetsNoReminderButStillCountsAsActive) {
    Content::data.reset();
    FbRemoteConfig::notificationsConfig.general_channel_on = false;
    // Two crates of the same type over two pauses meet the missing content four times, yet one
    // warning is expected.
    SetCrates({{true, 0, 30}, {true, 0, 90}});
    engine::LogCapture log;
    Make();
    for (int i = 0; i < 2; ++i) {
        engine().SendApplicationPause(true);
        engine().SendApplicationPause(false);
    }
    EXPECT_TRUE(Requests().empty()) << "no 1 for either crate, and no 3";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "logged once";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no content for crate type 0"));
}

// Profile dates are plain 64-bit numbers and may hold values no calendar date has. Such a value
// drops its own reminder and must not stop the others.
TEST_F(NotificationsManagerTest, DatesOutsideTheCalendarScheduleNothingForThem) {
    FbRemoteConfig::notificationsConfig.general_channel_on = true;
    // Far beyond the last tick a date can hold.
    profile->lastDailyDate = std::numeric_limits<std::int64_t>::max();
    SetCrates({{true, 0, 30}, {true, 1, 30}});
    (*profile->lootboxes)[0].openDate = std::numeric_limits<std::int64_t>::max();
    (*profile->lootboxes)[1].openDate = engine::DateTime::MaxTicks;  // in range, but not at UTC+2
    Make();
    engine().SendApplicationPause(true);
    // The away reminder survives. The crates give nothing at all, and being active they also rule
    // out the unlock reminder.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"0 at 2026-05-05 20:00" + kAway}));
    engine().SendApplicationPause(false);
    // The other end of the range. A negative date must not be taken for an opening that has ended,
    // which would bring up the open reminder.
    profile->lastDailyDate = std::numeric_limits<std::int64_t>::min();
    (*profile->lootboxes)[0].openDate = -1;
    engine().SendApplicationPause(true);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"0 at 2026-05-05 20:00" + kAway}));
}

// The library throws when the plugin's class is missing. At the game's level that becomes a logged
// error, and pause, return and further frames must run without an exception.
TEST_F(NotificationsManagerTest, WithoutThePluginTheGuardLogsTheSetUpErrorAndTheGameGoesOn) {
    // Done before the manager is made, because creating it is what sets up the plugin.
    sdk::android::AndroidInterop::UnregisterClass(Plugin::kPluginClass);
    engine::LogCapture log;
    Make();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "com.qelworks.notifications.NotificationVelmoPlugin"));
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    Step(3);
    EXPECT_TRUE(Plugin::calls().empty());
}

}  // namespace
