#pragma once

#include <cstdint>
#include <vector>

#include "engine/format/DateTime.h"
#include "game/services/notifications/Notification.h"
#include "game/services/notifications/NotificationChannel.h"

namespace QEL::Notifications {

// The thin bridge to the maker's Android plugin: its static methods by name, and the
// records it takes, made with no arguments and filled field by field. Nothing is checked
// or caught: what the plugin throws reaches the caller. Main thread only.
class NotificationsAndroid {
public:
    static constexpr const char* NotifPluginClassPath = "com.qelworks.notifications.NotificationVelmoPlugin";
    static constexpr const char* NotifDataClassPath = "com.qelworks.notifications.NotifData";
    static constexpr const char* ChannelNotifDataClassPath = "com.qelworks.notifications.NotifChannelData";

    NotificationsAndroid() = delete;

    // Looks the plugin class up (a missing one throws: the build lacks its plugin) and keeps
    // it for every later call.
    static void Init(bool logsEnabled);
    static int GetCurrNum();
    static void SetNotification(const Notification& notification);
    static void CreateChannel(const NotificationChannel& channel);
    static void Remove(int id);
    // One "_clear" per id, in order.
    static void Remove(const std::vector<int>& ids);
    static void RemoveAll(bool clearExisting);

    // A device-local date as milliseconds since 1970-01-01 UTC (truncated), with the
    // device's UTC offset at this moment, to the minute: half-hour zones, and zone or
    // daylight-saving changes during the run, convert right. A UTC date is taken as it is.
    static std::int64_t GetMillisFromDate(engine::DateTime date);
    // 1970-01-01 00:00 UTC in local time at this moment.
    static engine::DateTime StartTime();
};

}  // namespace QEL::Notifications
