#pragma once

namespace QEL::Notifications {

// Operations of the notification library that act on another platform's own notification
// centre. On Android they do nothing, and no other platform's centre exists here, so they
// do nothing on every platform this build runs on.
class NotificationsBinding {
public:
    NotificationsBinding() = delete;
    static void ClearLocalNotifications() {}
    static void PrintDebugInfo() {}
};

}  // namespace QEL::Notifications
