#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/android/AndroidInterop.h"
#include "sdk/android/JavaRecord.h"

namespace sdk::android {

// Stand-in for the maker's local-notification plugin: six static methods on its plugin
// class, and the two record classes the game fills and hands to them. It keeps what a
// device keeps: the channels by id (a second create replaces the first), the pending
// notifications with their fire time in UTC, and the tray of shown ones. Time does not
// pass on its own here: DeliverDue shows what has fallen due by a given UTC instant.
//
//     "_init"(boolean logs)                  starts the count of scheduled notifications anew
//     "_getCurrNum"() -> int                 how many were scheduled since "_init"
//     "_scheduleNotification"(NotifData)     pending; a second request for an id is kept beside
//                                            the first, never in its place
//     "_createChannel"(NotifChannelData)
//     "_clear"(int id, boolean alsoShown)    every pending one of the id, and the shown ones too
//     "_clearAll"(boolean alsoShown)         every pending one, and the tray too
//
// Every call is logged and every change raised, for tests and the runner. Main thread only;
// each engine starts with an empty device.
class NotificationPlugin {
public:
    static constexpr const char* kPluginClass = "com.qelworks.notifications.NotificationVelmoPlugin";
    static constexpr const char* kNotifDataClass = "com.qelworks.notifications.NotifData";
    static constexpr const char* kChannelDataClass = "com.qelworks.notifications.NotifChannelData";

    // The records' fields with their Java types, in declaration order.
    static const std::vector<std::pair<std::string, JavaType>>& NotifDataFields();
    static const std::vector<std::pair<std::string, JavaType>>& ChannelDataFields();

    static JavaClassDefinition Definition();
    static JavaClassDefinition NotifDataDefinition();
    static JavaClassDefinition ChannelDataDefinition();

    // A notification as the plugin copied it from its record.
    struct NotifData {
        int id = 0;
        std::int64_t millisToFire = 0;
        std::int64_t millisToRepeat = 0;
        std::string status;
        std::string title;
        std::string content;
        std::string iconName;
        std::string channelId;
        bool clearPreviousNotifications = false;
        bool vibration = false;
        bool soundEnabled = false;
        std::string customSoundName;
    };
    struct ChannelData {
        std::string id;
        std::string displayName;
        std::string description;
        int importance = 0;
        bool soundEnabled = false;
        std::string customSound;
        bool vibrating = false;
    };
    struct Pending {
        NotifData data;
        // The next time it shows, in milliseconds since 1970-01-01 UTC.
        std::int64_t fireUtcMillis = 0;
    };
    struct Shown {
        NotifData data;
        // When it showed: the time it was due.
        std::int64_t shownUtcMillis = 0;
    };
    struct Call {
        std::string method;
        JavaArgs args;
    };
    enum class ChangeKind { ChannelCreated, Scheduled, Shown, Cleared, ClearedAll };
    struct Change {
        ChangeKind kind = ChangeKind::Scheduled;
        // Scheduled and Shown: the notification; Shown: also when.
        NotifData notification;
        std::int64_t utcMillis = 0;
        // ChannelCreated.
        ChannelData channel;
        // Cleared: the id.
        int id = 0;
        // Cleared and ClearedAll: whether shown ones went too.
        bool alsoShown = false;
        // Cleared and ClearedAll: how many pending and shown ones went.
        int removed = 0;
    };

    // Shows every pending notification due by `utcNowMillis`, earliest first. A repeating
    // one stays pending for its next time after `utcNowMillis` (a device shows a missed
    // repeat once); one that clears previous notifications takes the place of the shown ones
    // of its id. Answers what was shown.
    static std::vector<Shown> DeliverDue(std::int64_t utcNowMillis);

    static bool initialized();
    static bool logsEnabled();
    static const std::map<std::string, ChannelData>& channels();
    static const std::vector<Pending>& pending();
    static const std::vector<Shown>& tray();
    static const std::vector<Call>& calls();
    static void ClearCallLog();
    static engine::Event<const Change&>& changed();
};

}  // namespace sdk::android
