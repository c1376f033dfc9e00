/*
 * Simulates a device's notification service, with channels, pending notifications and the tray in
 * one shared record. Java calls enter through CallStatic, which checks the arguments, logs the
 * call, updates the record and, where channels or notifications are concerned, raises a change.
 * DeliverDue is the other way in: it puts due notifications in the tray and reschedules repeating
 * ones. Changes are raised after the record is updated, so a handler that reads it sees the new
 * state. There is no locking, so all use must stay on one thread.
 */
#include "sdk/android/NotificationPlugin.h"

#include <algorithm>
#include <limits>

#include "engine/core/StaticReset.h"

namespace sdk::android {

namespace {

using Fields = std::vector<std::pair<std::string, JavaType>>;

struct Device {
    bool initialized = false;
    bool logsEnabled = false;
    // Only _scheduleNotification raises it, and only _init or a reset returns it to zero; clearing
    // or showing notifications does not lower it.
    int scheduledSinceInit = 0;
    std::map<std::string, NotificationPlugin::ChannelData> channels;
    std::vector<NotificationPlugin::Pending> pending;
    std::vector<NotificationPlugin::Shown> tray;
    std::vector<NotificationPlugin::Call> calls;
    engine::Event<const NotificationPlugin::Change&> changed;
};

Device& TheDevice() {
    static Device device;
    return device;
}

const bool kDeviceReset = engine::RegisterStaticReset([] {
    Device& d = TheDevice();
    d.changed.Clear();
    d.initialized = false;
    d.logsEnabled = false;
    d.scheduledSinceInit = 0;
    d.channels.clear();
    d.pending.clear();
    d.tray.clear();
    d.calls.clear();
});

[[noreturn]] void NoSuchMethod(const std::string& method, const std::string& takes) {
    throw AndroidJavaException(std::string("java.lang.NoSuchMethodError: ") +
                               NotificationPlugin::kPluginClass + "." + method + " takes " + takes);
}

// One check covers a wrong count, a value that is no object and a record of another class. The
// reference borrows from args, so callers copy out of it while args is alive.
const JavaRecord& RecordArg(const JavaArgs& args, const std::string& method, const char* className) {
    const JavaRecord* record = args.size() == 1 ? JavaRecord::From(args[0], className) : nullptr;
    if (!record) NoSuchMethod(method, std::string("one ") + className);
    return *record;
}

// Copies each field out, so later changes to the Java record do not affect what is scheduled. The
// names and types must match NotifDataFields, or the getters throw.
NotificationPlugin::NotifData ReadNotif(const JavaRecord& r) {
    NotificationPlugin::NotifData n;
    n.id = r.GetInt("id");
    n.millisToFire = r.GetLong("millisToFire");
    n.millisToRepeat = r.GetLong("millisToRepeat");
    n.status = r.GetString("status");
    n.title = r.GetString("title");
    n.content = r.GetString("content");
    n.iconName = r.GetString("iconName");
    n.channelId = r.GetString("channelId");
    n.clearPreviousNotifications = r.GetBoolean("clearPreviousNotifications");
    n.vibration = r.GetBoolean("vibration");
    n.soundEnabled = r.GetBoolean("soundEnabled");
    n.customSoundName = r.GetString("customSoundName");
    return n;
}

NotificationPlugin::ChannelData ReadChannel(const JavaRecord& r) {
    NotificationPlugin::ChannelData c;
    c.id = r.GetString("id");
    c.displayName = r.GetString("displayName");
    c.description = r.GetString("description");
    c.importance = r.GetInt("importance");
    c.soundEnabled = r.GetBoolean("soundEnabled");
    c.customSound = r.GetString("customSound");
    c.vibrating = r.GetBoolean("vibrating");
    return c;
}

JavaValue CallStatic(const std::string& method, const JavaArgs& args) {
    Device& d = TheDevice();
    using Change = NotificationPlugin::Change;
    using Kind = NotificationPlugin::ChangeKind;
    if (method == "_init") {
        if (args.size() != 1 || !std::holds_alternative<bool>(args[0])) NoSuchMethod(method, "one boolean");
        // Logged after the argument check, here and in the branches below, so a rejected call
        // leaves no entry.
        d.calls.push_back({method, args});
        d.initialized = true;
        d.logsEnabled = std::get<bool>(args[0]);
        // Pending notifications, channels and the tray survive a second _init; just the count
        // restarts.
        d.scheduledSinceInit = 0;
        return {};
    }
    if (method == "_getCurrNum") {
        if (!args.empty()) NoSuchMethod(method, "nothing");
        d.calls.push_back({method, args});
        return d.scheduledSinceInit;
    }
    if (method == "_scheduleNotification") {
        NotificationPlugin::NotifData n =
            ReadNotif(RecordArg(args, method, NotificationPlugin::kNotifDataClass));
        d.calls.push_back({method, args});
        // The record's millisToFire is taken as an absolute UTC time, not a delay. One already
        // past is accepted and falls due at once.
        d.pending.push_back({n, n.millisToFire});
        ++d.scheduledSinceInit;
        Change change;
        change.kind = Kind::Scheduled;
        change.notification = n;
        change.utcMillis = n.millisToFire;
        d.changed.Raise(change);
        return {};
    }
    if (method == "_createChannel") {
        NotificationPlugin::ChannelData c =
            ReadChannel(RecordArg(args, method, NotificationPlugin::kChannelDataClass));
        d.calls.push_back({method, args});
        // Keyed by id, so a second create replaces every setting of the channel; a null id lands
        // under the empty key.
        d.channels[c.id] = c;
        Change change;
        change.kind = Kind::ChannelCreated;
        change.channel = c;
        d.changed.Raise(change);
        return {};
    }
    if (method == "_clear") {
        if (args.size() != 2 || !std::holds_alternative<int>(args[0]) ||
            !std::holds_alternative<bool>(args[1]))
            NoSuchMethod(method, "an int and a boolean");
        d.calls.push_back({method, args});
        const int id = std::get<int>(args[0]);
        const bool alsoShown = std::get<bool>(args[1]);
        // Several pending entries can share an id. With two pending and one shown under 7,
        // _clear(7, false) removes 2 and _clear(7, true) removes 3.
        int removed =
            static_cast<int>(std::erase_if(d.pending, [id](const auto& p) { return p.data.id == id; }));
        if (alsoShown)
            removed +=
                static_cast<int>(std::erase_if(d.tray, [id](const auto& s) { return s.data.id == id; }));
        // Raised even when nothing matched, with removed at 0.
        Change change;
        change.kind = Kind::Cleared;
        change.id = id;
        change.alsoShown = alsoShown;
        change.removed = removed;
        d.changed.Raise(change);
        return {};
    }
    if (method == "_clearAll") {
        if (args.size() != 1 || !std::holds_alternative<bool>(args[0])) NoSuchMethod(method, "one boolean");
        d.calls.push_back({method, args});
        const bool alsoShown = std::get<bool>(args[0]);
        int removed = static_cast<int>(d.pending.size());
        d.pending.clear();
        if (alsoShown) {
            removed += static_cast<int>(d.tray.size());
            d.tray.clear();
        }
        Change change;
        change.kind = Kind::ClearedAll;
        change.alsoShown = alsoShown;
        change.removed = removed;
        d.changed.Raise(change);
        return {};
    }
    throw AndroidJavaException(std::string("java.lang.NoSuchMethodError: ") +
                               NotificationPlugin::kPluginClass + "." + method);
}

}  // namespace

// The schema that NotifDataDefinition gives to new records and that ReadNotif reads back; renaming
// or retyping an entry means changing ReadNotif too.
const Fields& NotificationPlugin::NotifDataFields() {
    static const Fields fields = {
        {"id", JavaType::Int},
        {"millisToFire", JavaType::Long},
        {"millisToRepeat", JavaType::Long},
        {"status", JavaType::String},
        {"title", JavaType::String},
        {"content", JavaType::String},
        {"iconName", JavaType::String},
        {"channelId", JavaType::String},
        {"clearPreviousNotifications", JavaType::Boolean},
        {"vibration", JavaType::Boolean},
        {"soundEnabled", JavaType::Boolean},
        {"customSoundName", JavaType::String},
    };
    return fields;
}

const Fields& NotificationPlugin::ChannelDataFields() {
    static const Fields fields = {
        {"id", JavaType::String},
        {"displayName", JavaType::String},
        {"description", JavaType::String},
        {"importance", JavaType::Int},
        {"soundEnabled", JavaType::Boolean},
        {"customSound", JavaType::String},
        {"vibrating", JavaType::Boolean},
    };
    return fields;
}

JavaClassDefinition NotificationPlugin::Definition() {
    JavaClassDefinition def;
    def.callStatic = CallStatic;
    return def;
}

JavaClassDefinition NotificationPlugin::NotifDataDefinition() {
    return JavaRecord::Definition(kNotifDataClass, NotifDataFields());
}

JavaClassDefinition NotificationPlugin::ChannelDataDefinition() {
    return JavaRecord::Definition(kChannelDataClass, ChannelDataFields());
}

// Works in three passes: pick and order the due entries, show each and compute its next time, then
// rebuild the pending list and raise the changes. Entries are handled by index, and pending is not
// resized while those indexes are in use.
std::vector<NotificationPlugin::Shown> NotificationPlugin::DeliverDue(std::int64_t utcNowMillis) {
    Device& d = TheDevice();
    // Earliest first; equal times in the order they were scheduled.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < d.pending.size(); ++i)
        if (d.pending[i].fireUtcMillis <= utcNowMillis) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return d.pending[a].fireUtcMillis < d.pending[b].fireUtcMillis;
    });
    std::vector<Shown> shown;
    std::vector<bool> keep(d.pending.size(), true);
    for (std::size_t i : due) {
        Pending& p = d.pending[i];
        // This can also remove one put in the tray earlier in this same call; that one still
        // appears in shown.
        if (p.data.clearPreviousNotifications)
            std::erase_if(d.tray, [&](const Shown& s) { return s.data.id == p.data.id; });
        // A device shows it at its time, while the game is away.
        d.tray.push_back({p.data, p.fireUtcMillis});
        shown.push_back(d.tray.back());
        // The next time after now; a repeat that would leave the range of times ends.
        const std::int64_t repeat = p.data.millisToRepeat;
        std::int64_t late = 0;
        std::int64_t step = 0;
        std::int64_t next = 0;
        // late / repeat + 1 counts the steps to the first time strictly after now. Due at 1000
        // with a repeat of 300 and now at 1750: late is 750, 750 / 300 + 1 is 3, the step is 900
        // and the next time is 1900. With now at 1600 it is 1900 again, not 1600. The overflow
        // checks run in this order because each uses the result before it.
        if (repeat > 0 && !__builtin_sub_overflow(utcNowMillis, p.fireUtcMillis, &late) &&
            !__builtin_mul_overflow(late / repeat + 1, repeat, &step) &&
            !__builtin_add_overflow(p.fireUtcMillis, step, &next)) {
            p.fireUtcMillis = next;
        } else {
            // One-shot entries, with a repeat of zero or less, end here too.
            keep[i] = false;
        }
    }
    std::vector<Pending> still;
    for (std::size_t i = 0; i < d.pending.size(); ++i)
        if (keep[i]) still.push_back(std::move(d.pending[i]));
    d.pending.swap(still);
    // Walks the local list with pending already swapped, so a handler may schedule or clear
    // without disturbing this loop.
    for (const Shown& s : shown) {
        Change change;
        change.kind = ChangeKind::Shown;
        change.notification = s.data;
        change.utcMillis = s.shownUtcMillis;
        d.changed.Raise(change);
    }
    return shown;
}

bool NotificationPlugin::initialized() { return TheDevice().initialized; }
bool NotificationPlugin::logsEnabled() { return TheDevice().logsEnabled; }
const std::map<std::string, NotificationPlugin::ChannelData>& NotificationPlugin::channels() {
    return TheDevice().channels;
}
// Like the other container accessors, this hands out the live data, so a kept reference shows
// later changes.
const std::vector<NotificationPlugin::Pending>& NotificationPlugin::pending() { return TheDevice().pending; }
const std::vector<NotificationPlugin::Shown>& NotificationPlugin::tray() { return TheDevice().tray; }
const std::vector<NotificationPlugin::Call>& NotificationPlugin::calls() { return TheDevice().calls; }
void NotificationPlugin::ClearCallLog() { TheDevice().calls.clear(); }
engine::Event<const NotificationPlugin::Change&>& NotificationPlugin::changed() {
    return TheDevice().changed;
}

}  // namespace sdk::android
