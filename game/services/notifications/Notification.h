#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/format/DateTime.h"
#include "game/services/notifications/NotificationChannel.h"

namespace QEL::Notifications {

// One local notification to schedule. Scheduling an id that is already pending is left to
// the platform's plugin.
class Notification {
public:
    Notification(int id, std::shared_ptr<NotificationChannel> channel)
        : id(id), idString(std::to_string(id)), channel(std::move(channel)) {}

    int id;
    std::string idString;
    // Device-local time to show it.
    engine::DateTime timeToFire;
    // Repeat interval in milliseconds; 0 shows it once.
    std::int64_t millisToRepeat = 0;
    // Status-bar text.
    std::string status;
    std::string title;
    std::string content;
    // An icon resource; empty for the plugin's default.
    std::string iconName;
    bool clearPreviousNotifications = true;
    std::shared_ptr<NotificationChannel> channel;
};

}  // namespace QEL::Notifications
