/*
 * Chooses the notification back end for the running platform and implements the Android one, whose
 * methods each forward to the static bridge NotificationsAndroid. The back end object holds no
 * state: the loaded plugin class lives in the bridge, so Init has to run before any other Android
 * call.
 */
#include "game/services/notifications/NotificationSetters.h"

#include "engine/core/Application.h"
#include "game/services/notifications/NotificationsAndroid.h"

namespace QEL::Notifications {

void NotificationSetterAndroid::Init(bool logsEnabled) { NotificationsAndroid::Init(logsEnabled); }
int NotificationSetterAndroid::GetCurrentStartNotifId() { return NotificationsAndroid::GetCurrNum(); }
std::string NotificationSetterAndroid::GetCurrentStartNotifIdString() {
    return std::to_string(NotificationsAndroid::GetCurrNum());
}
void NotificationSetterAndroid::InitChannels(
    const std::vector<std::shared_ptr<NotificationChannel>>& channels) {
    // The list may hold empty pointers and CreateChannel takes a reference, so null entries are
    // skipped.
    for (const auto& channel : channels)
        if (channel) NotificationsAndroid::CreateChannel(*channel);
}
void NotificationSetterAndroid::SetNotification(const Notification& notification) {
    NotificationsAndroid::SetNotification(notification);
}
void NotificationSetterAndroid::Remove(const std::vector<int>& ids) { NotificationsAndroid::Remove(ids); }
void NotificationSetterAndroid::RemoveAll(bool clearExisting) {
    NotificationsAndroid::RemoveAll(clearExisting);
}

std::unique_ptr<INotificationSetter> MakeNotificationSetter() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            return std::make_unique<NotificationSetterAndroid>();
        case engine::RuntimePlatform::IPhonePlayer:
            return std::make_unique<NotificationSetterIos>();
        // Platforms other than the two above get a back end that does nothing, so callers need no
        // null test.
        default:
            return std::make_unique<NotificationSetterNull>();
    }
}

}  // namespace QEL::Notifications
