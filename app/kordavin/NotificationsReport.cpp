/*
 * Turns the notification plugin's change events into printed text, one say_ call for an event of
 * the kinds handled here. The constructor stores the callback before it subscribes, so the handler
 * finds say_ filled from its first event on. The handler keeps a pointer to the report, which must
 * therefore stay at its address while the subscription lives.
 */
#include "app/kordavin/NotificationsReport.h"

#include "engine/format/DateTime.h"
#include "sdk/android/NotificationPlugin.h"

namespace {

using sdk::android::NotificationPlugin;

std::string LocalTime(std::int64_t utcMillis) {
    return engine::DateTime::FromUnixMilliseconds(utcMillis).ToLocalTime().ToString("yyyy-MM-dd HH:mm");
}

std::string Texts(const NotificationPlugin::NotifData& n) { return n.title + " / " + n.content; }

}  // namespace

NotificationsReport::NotificationsReport(Say say) : say_(std::move(say)) {
    subscription_ = NotificationPlugin::changed().Subscribe([this](const NotificationPlugin::Change& c) {
        using Kind = NotificationPlugin::ChangeKind;
        // The kind decides which members of the change are read: channel, notification with
        // utcMillis, or id with removed. say_ is called unchecked, so the constructor needs a
        // callable one.
        switch (c.kind) {
            case Kind::ChannelCreated:
                say_("notification channel: " + c.channel.id + " (" + c.channel.displayName +
                     ", importance " + std::to_string(c.channel.importance) + ")");
                break;
            case Kind::Scheduled:
                say_("notification scheduled: " + std::to_string(c.notification.id) + " at " +
                     LocalTime(c.utcMillis) + " local: " + Texts(c.notification));
                break;
            case Kind::Shown:
                say_("notification shown: " + std::to_string(c.notification.id) + " at " +
                     LocalTime(c.utcMillis) + " local: " + Texts(c.notification));
                break;
            case Kind::Cleared:
                // Clearing id 7 with alsoShown set and two removed gives "notifications cleared:
                // id 7, shown ones too (2)".
                say_("notifications cleared: id " + std::to_string(c.id) +
                     (c.alsoShown ? ", shown ones too" : "") + " (" + std::to_string(c.removed) + ")");
                break;
            case Kind::ClearedAll:
                say_(std::string("notifications cleared: all pending") + (c.alsoShown ? " and shown" : "") +
                     " (" + std::to_string(c.removed) + ")");
                break;
        }
    });
}
