/*
 * Carries notification calls over to the Java plugin. Init loads the plugin class into a single
 * static slot, and the other plugin calls take it from there through PluginClass, which throws
 * while the slot is empty. Scheduling and channel creation first copy the C++ record into a new
 * Java object, then pass that object to a static plugin method.
 */
#include "game/services/notifications/NotificationsAndroid.h"

#include <memory>
#include <optional>

#include "engine/core/StaticReset.h"
#include "sdk/android/AndroidInterop.h"

namespace QEL::Notifications {

namespace {

using sdk::android::AndroidJavaClass;
using sdk::android::AndroidJavaObject;

// The slot is a function-local static, built on first use, so it does not depend on the order in
// which static objects are initialised. A static reset empties it, and Init must then run again.
std::optional<AndroidJavaClass>& PluginClassSlot() {
    static std::optional<AndroidJavaClass> pluginClass;
    return pluginClass;
}
[[maybe_unused]] const bool kReset = engine::RegisterStaticReset([] { PluginClassSlot().reset(); });

AndroidJavaClass& PluginClass() {
    auto& slot = PluginClassSlot();
    if (!slot)
        throw sdk::android::AndroidJavaException(std::string(NotificationsAndroid::NotifPluginClassPath) +
                                                 " is not loaded: the bridge was not initialised");
    return *slot;
}

}  // namespace

void NotificationsAndroid::Init(bool logsEnabled) {
    // A repeated Init replaces the class held so far. It has to be stored before the next line,
    // which already reads the slot.
    PluginClassSlot().emplace(NotifPluginClassPath);
    PluginClass().CallStatic("_init", {logsEnabled});
}

int NotificationsAndroid::GetCurrNum() { return PluginClass().CallStatic<int>("_getCurrNum"); }

void NotificationsAndroid::SetNotification(const Notification& n) {
    auto data = std::make_shared<AndroidJavaObject>(NotifDataClassPath);
    const NotificationChannel empty("");
    // A notification without a channel takes a blank channel's settings: Default importance, no
    // sound and no vibration.
    const NotificationChannel& channel = n.channel ? *n.channel : empty;
    data->Set("id", n.id);
    // The plugin gets an instant in UTC milliseconds, not the local date the record holds.
    data->Set("millisToFire", GetMillisFromDate(n.timeToFire));
    data->Set("millisToRepeat", n.millisToRepeat);
    data->Set("status", n.status);
    data->Set("title", n.title);
    data->Set("content", n.content);
    data->Set("iconName", n.iconName);
    data->Set("channelId", channel.id);
    data->Set("clearPreviousNotifications", n.clearPreviousNotifications);
    data->Set("vibration", channel.vibrationEnabled);
    // Sound needs both the channel's switch and an importance above Low: a Low channel with
    // soundEnabled set still sends false.
    data->Set("soundEnabled", channel.soundEnabled && channel.DoesImportanceAllowSounds());
    data->Set("customSoundName", channel.customSoundName);
    PluginClass().CallStatic("_scheduleNotification", {data});
}

void NotificationsAndroid::CreateChannel(const NotificationChannel& channel) {
    auto data = std::make_shared<AndroidJavaObject>(ChannelNotifDataClassPath);
    data->Set("id", channel.id);
    data->Set("displayName", channel.displayName);
    data->Set("description", channel.description);
    // The enum's number itself is sent, High as 4 for example, so renumbering ChannelImportance
    // changes what the plugin receives.
    data->Set("importance", static_cast<int>(channel.importance));
    data->Set("soundEnabled", channel.soundEnabled);
    data->Set("customSound", channel.customSoundName);
    data->Set("vibrating", channel.vibrationEnabled);
    PluginClass().CallStatic("_createChannel", {data});
}

void NotificationsAndroid::Remove(int id) { PluginClass().CallStatic("_clear", {id, true}); }

void NotificationsAndroid::Remove(const std::vector<int>& ids) {
    for (int id : ids) Remove(id);
}

void NotificationsAndroid::RemoveAll(bool clearExisting) {
    PluginClass().CallStatic("_clearAll", {clearExisting});
}

std::int64_t NotificationsAndroid::GetMillisFromDate(engine::DateTime date) {
    // A date of any kind but Utc is read as device-local. At an offset of +2 h, local 1970-01-01
    // 02:00:01 loses the epoch and two hours, leaving one second, which is returned as 1000.
    const std::int64_t offset =
        date.kind() == engine::DateTimeKind::Utc ? 0 : engine::DateTime::LocalOffset().ticks();
    // Both lie within the calendar, so the difference cannot overflow.
    const std::int64_t ticks = date.ticks() - (engine::DateTime::UnixEpochTicks + offset);
    return ticks / engine::TimeSpan::TicksPerMillisecond;
}

engine::DateTime NotificationsAndroid::StartTime() {
    return engine::DateTime(engine::DateTime::UnixEpochTicks + engine::DateTime::LocalOffset().ticks());
}

}  // namespace QEL::Notifications
