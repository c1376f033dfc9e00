// The notification library against the plugin stand-in: the exact calls and records, the
// platform back ends and the time conversion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/format/DateTime.h"
#include "game/services/notifications/NotificationSetters.h"
#include "game/services/notifications/NotificationsAndroid.h"
#include "game/services/notifications/NotificationsBase.h"
#include "sdk/android/JavaRecord.h"
#include "sdk/android/NotificationPlugin.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace QEL::Notifications;
using sdk::android::JavaRecord;
using sdk::android::JavaType;
using sdk::android::JavaValue;
using Plugin = sdk::android::NotificationPlugin;

// A game's component with one quiet channel whose sound is on.
class Notifier : public NotificationsBase<Notifier> {
protected:
    // The channel is Low yet has its sound switched on. The contradiction is deliberate input: the
    // channel's record must carry the flag as set, while a notification on the channel must come
    // out silent.
    void InitChannels() override {
        auto channel = std::make_shared<NotificationChannel>("quiet");
        channel->importance = NotificationChannel::ChannelImportance::Low;
        channel->displayName = "Quiet";
        channel->description = "Quiet ones";
        channel->soundEnabled = true;
        channel->customSoundName = "ping";
        channel->vibrationEnabled = false;
        channels = {channel};
    }
};

// A cast to a reference throws if the engine runs on another kind of clock, so a wrong set-up
// stops the test at once.
engine::TestUtcClock& Calendar(engine::Engine& e) {
    return dynamic_cast<engine::TestUtcClock&>(e.utcClock());
}

// "name:type=value" of every field of a record, in order.
std::vector<std::string> Fields(const JavaValue& argument, const char* className) {
    // From gives null when the argument is not a record of this class. The check is not fatal,
    // since a function that returns a value cannot use ASSERT, so an empty list is returned and
    // the caller's comparison fails too.
    const JavaRecord* record = JavaRecord::From(argument, className);
    EXPECT_NE(record, nullptr) << "not a " << className;
    std::vector<std::string> out;
    if (!record) return out;
    for (const auto& f : record->fields()) {
        std::string value;
        // A variant holds one alternative at a time, so at most one of these lines takes effect.
        // The L and the quotes keep the types apart: an int 5 prints as 5, a long as 5L and an
        // empty string as two quotes.
        if (const int* i = std::get_if<int>(&f.value)) value = std::to_string(*i);
        if (const std::int64_t* l = std::get_if<std::int64_t>(&f.value)) value = std::to_string(*l) + "L";
        if (const std::string* s = std::get_if<std::string>(&f.value)) value = "\"" + *s + "\"";
        if (const bool* b = std::get_if<bool>(&f.value)) value = *b ? "true" : "false";
        out.push_back(f.name + ":" + sdk::android::JavaTypeName(f.type) + "=" + value);
    }
    return out;
}

class NotificationsLibraryTest : public testing_support::EngineTest {};

// Runs one notifier through its public calls and then reads the plugin's log. Names, order, field
// types and values are compared as text because the Java side finds its fields by name and type.
TEST_F(NotificationsLibraryTest, EveryCallAndRecordFieldReachesThePluginByItsExactNameAndJavaType) {
    EXPECT_STREQ(NotificationsAndroid::NotifPluginClassPath,
                 "com.qelworks.notifications.NotificationVelmoPlugin");
    EXPECT_STREQ(NotificationsAndroid::NotifDataClassPath, "com.qelworks.notifications.NotifData");
    EXPECT_STREQ(NotificationsAndroid::ChannelNotifDataClassPath,
                 "com.qelworks.notifications.NotifChannelData");
    Calendar(engine()).SetLocalOffsetMinutes(60);
    auto* notifier = engine::GameObject::Create("Notifier").AddComponent<Notifier>();
    EXPECT_EQ(notifier->GetTag(), "[Notifier] ");
    notifier->InitInternal(true);
    ASSERT_NE(notifier->GetChannel("quiet"), nullptr);
    EXPECT_EQ(notifier->GetChannel("loud"), nullptr);

    // Built from an id and a channel alone: the id's text form and the clear-previous flag are
    // filled in by default, and the rest is set by hand below.
    Notification n(5, notifier->GetChannel("quiet"));
    EXPECT_EQ(n.idString, "5");
    EXPECT_TRUE(n.clearPreviousNotifications);
    n.timeToFire = *engine::DateTime::FromParts(2026, 3, 1, 10, 30);
    n.millisToRepeat = 60000;
    n.status = "S";
    n.title = "T";
    n.content = "C";
    notifier->SetNotification(n);
    // The number comes from the plugin, as one notification was scheduled; it is not the id 5. The
    // text form asks the plugin again, which is why _getCurrNum appears twice in the log.
    EXPECT_EQ(notifier->GetCurrentStartNotifId(), 1) << "the plugin's count";
    EXPECT_EQ(notifier->GetCurrentStartNotifIdString(), "1");
    // Two ids become two separate _clear calls, in the order given.
    notifier->Remove({1, 2});
    notifier->RemoveAll(false);
    // Leaves no entry in the list of calls compared below, so on Android it does not reach the
    // plugin.
    notifier->SetTileNotificationWP8("tile", engine::DateTime::Now());

    const auto& calls = Plugin::calls();
    std::vector<std::string> methods;
    for (const auto& c : calls) methods.push_back(c.method);
    // Fatal, because the checks below pick calls by position: 1 is the channel, 2 the
    // notification, 5 and 6 the removals.
    ASSERT_EQ(methods,
              (std::vector<std::string>{"_init", "_createChannel", "_scheduleNotification", "_getCurrNum",
                                        "_getCurrNum", "_clear", "_clear", "_clearAll"}));
    EXPECT_EQ(calls[0].args, (sdk::android::JavaArgs{true}));
    EXPECT_EQ(Fields(calls[1].args.at(0), Plugin::kChannelDataClass),
              (std::vector<std::string>{"id:String=\"quiet\"", "displayName:String=\"Quiet\"",
                                        "description:String=\"Quiet ones\"", "importance:int=2",
                                        "soundEnabled:boolean=true", "customSound:String=\"ping\"",
                                        "vibrating:boolean=false"}));
    // 10:30 at UTC+1 is 09:30 UTC. A Low channel plays no sound, whatever its own flag says.
    const std::int64_t fire =
        engine::DateTime::FromParts(2026, 3, 1, 9, 30, 0, 0, engine::DateTimeKind::Utc)->ToUnixMilliseconds();
    // The custom sound's name still comes over from the channel although sound is off for this
    // notification. The vibration flag follows the channel as well.
    EXPECT_EQ(
        Fields(calls[2].args.at(0), Plugin::kNotifDataClass),
        (std::vector<std::string>{
            "id:int=5", "millisToFire:long=" + std::to_string(fire) + "L", "millisToRepeat:long=60000L",
            "status:String=\"S\"", "title:String=\"T\"", "content:String=\"C\"", "iconName:String=\"\"",
            "channelId:String=\"quiet\"", "clearPreviousNotifications:boolean=true",
            "vibration:boolean=false", "soundEnabled:boolean=false", "customSoundName:String=\"ping\""}));
    EXPECT_EQ(calls[5].args, (sdk::android::JavaArgs{1, true}));
    EXPECT_EQ(calls[6].args, (sdk::android::JavaArgs{2, true}));
    // The argument given to RemoveAll is passed on unchanged.
    EXPECT_EQ(calls[7].args, (sdk::android::JavaArgs{false}));
}

// The first half covers the record's type check, the second a device on which the plugin's class
// cannot be found.
TEST_F(NotificationsLibraryTest, AWrongFieldTypeIsRefusedAndAMissingPluginIsASetUpError) {
    sdk::android::AndroidJavaObject record(NotificationsAndroid::NotifDataClassPath);
    // The literal 1000 is an int and is not widened for a long field, so callers have to pass a
    // 64-bit value themselves.
    EXPECT_THROW(record.Set("millisToFire", 1000), sdk::android::AndroidJavaException) << "a long field";
    EXPECT_THROW(record.Set("soundEnabled", 1), sdk::android::AndroidJavaException);

    sdk::android::AndroidInterop::UnregisterClass(NotificationsAndroid::NotifPluginClassPath);
    auto* notifier = engine::GameObject::Create("Notifier").AddComponent<Notifier>();
    EXPECT_THROW(notifier->InitInternal(true), sdk::android::AndroidJavaException);
    // A failed set-up leaves nothing behind that later calls could use, so they throw as well
    // instead of quietly doing nothing.
    EXPECT_THROW(notifier->RemoveAll(true), sdk::android::AndroidJavaException) << "no class was kept";
}

// The number and text are what the back end answers for the current notification id. Where no
// plugin is reached these are fixed values: -1 and an empty text on iOS, 0 and "0" on Linux and in
// the editor.
struct PlatformCase {
    std::string name;
    engine::RuntimePlatform platform;
    int number;
    std::string text;
    bool reachesPlugin;
};
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class BackEndTest : public testing_support::EngineTest, public ::testing::WithParamInterface<PlatformCase> {
protected:
    // The platform decides the back end, so it goes into the configuration and the test restarts
    // the engine before it makes a notifier.
    void Configure(engine::EngineConfig& config) override { config.platform = GetParam().platform; }
};

TEST_P(BackEndTest, ThePlatformsBackEndAnswersItsNumberAndText) {
    Restart();
    auto* notifier = engine::GameObject::Create("Notifier").AddComponent<Notifier>();
    notifier->InitInternal(false);
    Notification n(1, notifier->GetChannel("quiet"));
    notifier->SetNotification(n);
    // The same notification a second time, with the same id. On Android both stay pending and the
    // count reaches 2; scheduling does not replace an entry with an equal id.
    notifier->SetNotification(n);
    EXPECT_EQ(notifier->GetCurrentStartNotifId(), GetParam().number);
    EXPECT_EQ(notifier->GetCurrentStartNotifIdString(), GetParam().text);
    EXPECT_EQ(Plugin::pending().size(), GetParam().reachesPlugin ? 2u : 0u);
    EXPECT_EQ(Plugin::channels().size(), GetParam().reachesPlugin ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, BackEndTest,
    ::testing::Values(PlatformCase{"android", engine::RuntimePlatform::Android, 2, "2", true},
                      PlatformCase{"ios", engine::RuntimePlatform::IPhonePlayer, -1, "", false},
                      PlatformCase{"linux", engine::RuntimePlatform::LinuxPlayer, 0, "0", false},
                      PlatformCase{"editor", engine::RuntimePlatform::LinuxEditor, 0, "0", false}),
    testing_support::CaseName{});

// A date, the device's offset in minutes and the UTC milliseconds expected from the two.
struct TimeCase {
    std::string name;
    int offsetMinutes;
    engine::DateTime date;
    std::int64_t millis;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

// Dereferences the result directly, so the parts have to form a real date. The kind is local
// unless the caller says otherwise.
engine::DateTime At(int year, int month, int day, int hour, int minute, int second,
                    engine::DateTimeKind kind = engine::DateTimeKind::Local) {
    return *engine::DateTime::FromParts(year, month, day, hour, minute, second, 0, kind);
}

class MillisFromDateTest : public testing_support::EngineTest,
                           public ::testing::WithParamInterface<TimeCase> {};

TEST_P(MillisFromDateTest, LocalTimeBecomesUtcMillisecondsAtTheOffsetOfTheMoment) {
    // Set before the conversion, because the offset is read from the clock at that moment.
    Calendar(engine()).SetLocalOffsetMinutes(GetParam().offsetMinutes);
    EXPECT_EQ(NotificationsAndroid::GetMillisFromDate(GetParam().date), GetParam().millis);
}

// Local time minus offset gives UTC: 02:00:01 at +2 hours is one second after the epoch, 1000 ms.
// At -9:30 the offset is added, so 02:30 becomes 12:00 UTC. The date before 1970 lies 15,000 ticks
// back, which at 10,000 ticks a millisecond is -1.5 ms and becomes -1, where rounding down would
// give -2.
INSTANTIATE_TEST_SUITE_P(
    Offsets, MillisFromDateTest,
    ::testing::Values(
        TimeCase{"utc plus 2", 120, At(1970, 1, 1, 2, 0, 1), 1000},
        // Whole hours would give 1,801,000.
        TimeCase{"utc plus 5 30", 330, At(1970, 1, 1, 5, 30, 1), 1000},
        TimeCase{"utc minus 3", -180, At(1969, 12, 31, 21, 0, 1), 1000},
        TimeCase{"utc minus 9 30 in 2026", -570, At(2026, 6, 1, 2, 30, 0), 1780315200000},
        TimeCase{"a utc date as it is", 330, At(1970, 1, 1, 0, 0, 2, engine::DateTimeKind::Utc), 2000},
        // Truncated toward zero, as a cast of the milliseconds would.
        TimeCase{"before 1970", 0, engine::DateTime(engine::DateTime::UnixEpochTicks - 15'000), -1}),
    testing_support::CaseName{});

// Noon is 11:00 UTC at one hour's offset and 10:00 UTC at two, so the second result is one hour,
// 3,600,000 ms, smaller. An offset remembered from the first conversion would make the two equal.
TEST_F(NotificationsLibraryTest, TheOffsetIsTakenAtEachConversion) {
    const engine::DateTime noon = At(2026, 3, 29, 12, 0, 0);
    Calendar(engine()).SetLocalOffsetMinutes(60);
    const std::int64_t winter = NotificationsAndroid::GetMillisFromDate(noon);
    // Summer time begins (or the device moves a zone) during the run.
    Calendar(engine()).SetLocalOffsetMinutes(120);
    const std::int64_t summer = NotificationsAndroid::GetMillisFromDate(noon);
    EXPECT_EQ(winter - summer, 3'600'000);
    EXPECT_EQ(summer, At(2026, 3, 29, 10, 0, 0, engine::DateTimeKind::Utc).ToUnixMilliseconds());
    // The epoch as local time at the present offset, hence 02:00 at UTC+2.
    EXPECT_EQ(NotificationsAndroid::StartTime(), At(1970, 1, 1, 2, 0, 0));
}

}  // namespace
