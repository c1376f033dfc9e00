// The interop's field setter and the notification plugin stand-in, as a device keeps
// notifications.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/android/AndroidInterop.h"
#include "sdk/android/JavaRecord.h"
#include "sdk/android/NotificationPlugin.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace sdk::android;
using Plugin = NotificationPlugin;

// Drives the plugin through the same static Java calls an app would make, then reads the device's
// state from the C++ side: pending holds what is still to fire, tray what has been shown.
class NotificationPluginTest : public testing_support::EngineTest {
protected:
    AndroidJavaClass plugin{Plugin::kPluginClass};

    // Builds a notification record field by field. The parameter types matter: a field refuses a
    // value of another Java type, so the id has to be an int and both times 64-bit.
    static std::shared_ptr<AndroidJavaObject> Notif(int id, std::int64_t fire, std::int64_t repeat = 0,
                                                    bool clearPrevious = false,
                                                    const std::string& title = "t") {
        auto n = std::make_shared<AndroidJavaObject>(Plugin::kNotifDataClass);
        n->Set("id", id);
        n->Set("millisToFire", fire);
        n->Set("millisToRepeat", repeat);
        n->Set("title", title);
        n->Set("channelId", "basic");
        n->Set("clearPreviousNotifications", clearPrevious);
        return n;
    }
    // Goes through CallStatic rather than touching the pending list, so these requests are also
    // counted and logged by the plugin.
    void Schedule(int id, std::int64_t fire, std::int64_t repeat = 0, bool clearPrevious = false) {
        plugin.CallStatic("_scheduleNotification", {Notif(id, fire, repeat, clearPrevious)});
    }
    // Ids in the order the device stores them, with repeats kept, so a test sees duplicates as
    // well as order.
    static std::vector<int> PendingIds() {
        std::vector<int> ids;
        for (const auto& p : Plugin::pending()) ids.push_back(p.data.id);
        return ids;
    }
    // Ids in the order they were shown, oldest first.
    static std::vector<int> TrayIds() {
        std::vector<int> ids;
        for (const auto& s : Plugin::tray()) ids.push_back(s.data.id);
        return ids;
    }
};

TEST_F(NotificationPluginTest, RecordFieldsKeepTheirJavaTypesAndRefuseOthers) {
    AndroidJavaObject record(Plugin::kNotifDataClass);
    record.Set("id", 7);
    record.Set("millisToFire", std::int64_t{1000});
    record.Set("status", std::string("s"));
    record.Set("title", "t");
    record.Set("vibration", true);
    // A reference to the live record, not a copy, so the reads further down see whatever the later
    // Set calls did. The cast throws if the instance is some other kind of object.
    const auto& r = dynamic_cast<const JavaRecord&>(*record.instance());
    EXPECT_EQ(r.GetInt("id"), 7);
    EXPECT_EQ(r.GetLong("millisToFire"), 1000);
    EXPECT_EQ(r.GetString("status"), "s");
    EXPECT_EQ(r.GetString("title"), "t");
    EXPECT_TRUE(r.GetBoolean("vibration"));
    // Not set yet: Java's defaults.
    EXPECT_EQ(r.GetLong("millisToRepeat"), 0);
    // Index 6 follows the declared field order, counted from id at 0. An unset text holds no value
    // at all, which differs from an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r.fields()[6].value)) << "iconName is null";

    // An int never fills a long, a long never an int, a text never a boolean.
    EXPECT_THROW(record.Set("millisToFire", 5), AndroidJavaException);
    // Even a value that would fit, such as 5, is refused: the type decides, not the size.
    EXPECT_THROW(record.Set("id", std::int64_t{5}), AndroidJavaException);
    EXPECT_THROW(record.Set("vibration", "true"), AndroidJavaException);
    EXPECT_THROW(record.Set("title", false), AndroidJavaException);
    EXPECT_THROW(record.Set("noSuchField", 1), AndroidJavaException);
    EXPECT_EQ(r.GetInt("id"), 7) << "a refused value changes nothing";
    // Records are made with no arguments and have no methods; other objects have no fields.
    EXPECT_THROW(AndroidJavaObject(Plugin::kNotifDataClass, {1}), AndroidJavaException);
    EXPECT_THROW(record.Call("toString"), AndroidJavaException);
    // Reading is as strict as writing; a long cannot be fetched as an int.
    EXPECT_THROW(r.GetInt("millisToFire"), AndroidJavaException);
}

TEST_F(NotificationPluginTest, TheClassesAreRegisteredByTheirNamesWithTheirFields) {
    EXPECT_TRUE(AndroidInterop::HasClass("com.qelworks.notifications.NotificationVelmoPlugin"));
    EXPECT_TRUE(AndroidInterop::HasClass("com.qelworks.notifications.NotifData"));
    EXPECT_TRUE(AndroidInterop::HasClass("com.qelworks.notifications.NotifChannelData"));
    // Writes each field as name:type in declared order, so a moved, renamed or retyped field
    // breaks the comparison.
    auto names = [](const auto& fields) {
        std::vector<std::string> out;
        for (const auto& [name, type] : fields) out.push_back(name + ":" + JavaTypeName(type));
        return out;
    };
    EXPECT_EQ(
        names(Plugin::NotifDataFields()),
        (std::vector<std::string>{"id:int", "millisToFire:long", "millisToRepeat:long", "status:String",
                                  "title:String", "content:String", "iconName:String", "channelId:String",
                                  "clearPreviousNotifications:boolean", "vibration:boolean",
                                  "soundEnabled:boolean", "customSoundName:String"}));
    EXPECT_EQ(
        names(Plugin::ChannelDataFields()),
        (std::vector<std::string>{"id:String", "displayName:String", "description:String", "importance:int",
                                  "soundEnabled:boolean", "customSound:String", "vibrating:boolean"}));
}

TEST_F(NotificationPluginTest, ChannelsByIdPendingBesideEachOtherAndTheCountSinceInit) {
    plugin.CallStatic("_init", {true});
    EXPECT_TRUE(Plugin::initialized());
    EXPECT_TRUE(Plugin::logsEnabled());
    // Both rounds use the same channel id with a different display name, which shows whether the
    // second create adds a channel or replaces the first.
    for (const char* name : {"First", "Second"}) {
        auto channel = std::make_shared<AndroidJavaObject>(Plugin::kChannelDataClass);
        channel->Set("id", "basic");
        channel->Set("displayName", name);
        channel->Set("importance", 3);
        plugin.CallStatic("_createChannel", {channel});
    }
    ASSERT_EQ(Plugin::channels().size(), 1u);
    EXPECT_EQ(Plugin::channels().at("basic").displayName, "Second") << "a second create replaces";
    EXPECT_EQ(Plugin::channels().at("basic").importance, 3);

    Schedule(1, 5000);
    Schedule(1, 9000);
    Schedule(2, 7000);
    EXPECT_EQ(PendingIds(), (std::vector<int>{1, 1, 2}))
        << "a second request for an id is kept beside the first";
    EXPECT_EQ(Plugin::pending()[1].fireUtcMillis, 9000);
    // Counts requests, not distinct ids: id 1 was scheduled twice and id 2 once.
    EXPECT_EQ(plugin.CallStatic<int>("_getCurrNum"), 3);
    plugin.CallStatic("_init", {false});
    EXPECT_EQ(plugin.CallStatic<int>("_getCurrNum"), 0) << "counted since _init";
    EXPECT_EQ(Plugin::pending().size(), 3u) << "the device keeps what is pending";
}

TEST_F(NotificationPluginTest, DeliveryShowsWhatFellDueEarliestFirstAndRepeatsComeBack) {
    Schedule(1, 3000);
    // First due at 1000, then every 60000. The three requests are made out of time order so that
    // the delivery has to sort them.
    Schedule(2, 1000, 60000);
    Schedule(3, 90000);
    std::vector<std::string> changes;
    auto sub = Plugin::changed().Subscribe([&](const Plugin::Change& c) {
        // The event also reports other kinds of change, so only the moments of showing are
        // collected, each with the time it was due rather than the time of delivery.
        if (c.kind == Plugin::ChangeKind::Shown)
            changes.push_back(std::to_string(c.notification.id) + "@" + std::to_string(c.utcMillis));
    });
    // One late delivery, as after a long sleep, for all that fell due up to 200000.
    auto shown = Plugin::DeliverDue(200000);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(changes, (std::vector<std::string>{"2@1000", "1@3000", "3@90000"}));
    // The repeat missed three times shows once and comes back for its next time after now.
    EXPECT_EQ(PendingIds(), (std::vector<int>{2}));
    // The due times 1000, 61000, 121000 and 181000 have passed; the next on the same grid is 1000
    // + 4 * 60000 = 241000. Counting from the delivery instead would give 260000 and shift the
    // rhythm.
    EXPECT_EQ(Plugin::pending()[0].fireUtcMillis, 241000);
    EXPECT_EQ(TrayIds(), (std::vector<int>{2, 1, 3}));
    // One millisecond early shows nothing, while the exact due time does: the limit is inclusive.
    EXPECT_TRUE(Plugin::DeliverDue(240999).empty());
    EXPECT_EQ(Plugin::DeliverDue(241000).size(), 1u);
    EXPECT_EQ(TrayIds(), (std::vector<int>{2, 1, 3, 2})) << "shown beside the earlier one";

    // One that clears previous notifications takes the place of its id's shown ones.
    Schedule(1, 250000, 0, true);
    Plugin::DeliverDue(250000);
    // The older 1 left the tray and the new one went to its end. Id 2 is untouched, as its next
    // repeat is not due before 301000.
    EXPECT_EQ(TrayIds(), (std::vector<int>{2, 3, 2, 1}));
    // A repeat that would leave the range of times ends after it shows.
    Schedule(5, 0, INT64_MAX);
    // With now at the largest time, no later one exists for either repeat left, id 2 or id 5.
    // Adding the interval would overflow, so both must be dropped instead of coming back with a
    // wrapped time.
    Plugin::DeliverDue(INT64_MAX);
    EXPECT_EQ(PendingIds(), (std::vector<int>{}));
}

// A clear call by method name and arguments, with the ids that must remain in each list
// afterwards.
struct ClearCase {
    std::string name;
    std::string method;
    JavaArgs args;
    std::vector<int> pending;
    std::vector<int> tray;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class PluginClearTest : public NotificationPluginTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(PluginClearTest, ClearsWhatItNames) {
    // Shown: 1 and 2; pending: 1, 2, 1.
    Schedule(1, 10);
    Schedule(2, 20);
    // Moves the first two requests from pending to the tray. They do not repeat, so nothing of
    // them stays pending.
    Plugin::DeliverDue(100);
    // These three are due after the 100 just delivered, so they stay pending. Id 1 is there twice
    // to show that a clear removes all requests of an id, not just the first.
    Schedule(1, 1000);
    Schedule(2, 2000);
    Schedule(1, 3000);
    plugin.CallStatic(GetParam().method, GetParam().args);
    EXPECT_EQ(PendingIds(), GetParam().pending);
    EXPECT_EQ(TrayIds(), GetParam().tray);
}

// The boolean decides whether the tray is cleared too; pending requests go either way. An id that
// nothing has is accepted and changes neither list.
INSTANTIATE_TEST_SUITE_P(
    Clears, PluginClearTest,
    ::testing::Values(ClearCase{"one id pending and shown", "_clear", {1, true}, {2}, {2}},
                      ClearCase{"one id pending only", "_clear", {1, false}, {2}, {1, 2}},
                      ClearCase{"an id nothing has", "_clear", {9, true}, {1, 2, 1}, {1, 2}},
                      ClearCase{"all pending and the tray", "_clearAll", {true}, {}, {}},
                      ClearCase{"all pending only", "_clearAll", {false}, {}, {1, 2}}),
    testing_support::CaseName{});

TEST_F(NotificationPluginTest, EveryCallIsLoggedAndWrongCallsThrowLikeJava) {
    plugin.CallStatic("_init", {true});
    Schedule(4, 100);
    plugin.CallStatic("_clear", {4, true});
    // Three calls so far. The refused ones below must leave this number alone, which is checked
    // again after them.
    ASSERT_EQ(Plugin::calls().size(), 3u);
    EXPECT_EQ(Plugin::calls()[0].method, "_init");
    EXPECT_EQ(Plugin::calls()[1].method, "_scheduleNotification");
    // From gives a record back when the logged argument is of the named class, so the log holds
    // the record itself and not just the method's name.
    EXPECT_NE(JavaRecord::From(Plugin::calls()[1].args.at(0), Plugin::kNotifDataClass), nullptr);
    EXPECT_EQ(Plugin::calls()[2].method, "_clear");

    EXPECT_THROW(plugin.CallStatic("_init"), AndroidJavaException);
    EXPECT_THROW(plugin.CallStatic("_clear", {4}), AndroidJavaException);
    // The id has to be an int; a 64-bit 4 is not narrowed, just as for record fields.
    EXPECT_THROW(plugin.CallStatic("_clear", {std::int64_t{4}, true}), AndroidJavaException);
    // An int is no boolean either, even though C++ would convert it.
    EXPECT_THROW(plugin.CallStatic("_clearAll", {1}), AndroidJavaException);
    EXPECT_THROW(plugin.CallStatic("_getCurrNum", {1}), AndroidJavaException);
    EXPECT_THROW(plugin.CallStatic("_scheduleNotification", {std::string("record")}), AndroidJavaException);
    auto channel = std::make_shared<AndroidJavaObject>(Plugin::kChannelDataClass);
    EXPECT_THROW(plugin.CallStatic("_scheduleNotification", {channel}), AndroidJavaException)
        << "a channel record is no notification";
    // An unknown method name is refused like a wrong argument.
    EXPECT_THROW(plugin.CallStatic("_schedule"), AndroidJavaException);
    EXPECT_EQ(Plugin::calls().size(), 3u) << "refused calls are not logged";
    EXPECT_EQ(Plugin::pending().size(), 0u);

    // Also drops the log and the initialized flag, so tests need not clean up the plugin after
    // themselves.
    Restart();
    EXPECT_TRUE(Plugin::calls().empty()) << "every engine starts with an empty device";
    EXPECT_FALSE(Plugin::initialized());
}

}  // namespace
