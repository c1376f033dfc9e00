#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/format/DateTime.h"
#include "game/services/notifications/Notification.h"
#include "game/services/notifications/NotificationChannel.h"

namespace QEL::Notifications {

// A platform's back end of the notification library.
class INotificationSetter {
public:
    virtual ~INotificationSetter() = default;
    virtual void Init(bool logsEnabled) = 0;
    // The platform's current notification number.
    virtual int GetCurrentStartNotifId() = 0;
    virtual std::string GetCurrentStartNotifIdString() = 0;
    virtual void InitChannels(const std::vector<std::shared_ptr<NotificationChannel>>& channels) = 0;
    virtual void SetNotification(const Notification& notification) = 0;
    virtual void Remove(const std::vector<int>& ids) = 0;
    virtual void RemoveAll(bool clearExisting) = 0;
    // A live tile of a platform that has them; no platform here does.
    virtual void SetTileNotificationWP8(const std::string& id, engine::DateTime time) = 0;
};

}  // namespace QEL::Notifications
