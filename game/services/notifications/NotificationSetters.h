#pragma once

#include <memory>

#include "game/services/notifications/INotificationSetter.h"

namespace QEL::Notifications {

// Android: every operation goes to the plugin through NotificationsAndroid.
class NotificationSetterAndroid final : public INotificationSetter {
public:
    void Init(bool logsEnabled) override;
    int GetCurrentStartNotifId() override;
    std::string GetCurrentStartNotifIdString() override;
    void InitChannels(const std::vector<std::shared_ptr<NotificationChannel>>& channels) override;
    void SetNotification(const Notification& notification) override;
    void Remove(const std::vector<int>& ids) override;
    void RemoveAll(bool clearExisting) override;
    void SetTileNotificationWP8(const std::string&, engine::DateTime) override {}
};

// iOS: nothing is scheduled; the number is -1 and its text empty.
class NotificationSetterIos final : public INotificationSetter {
public:
    void Init(bool) override {}
    int GetCurrentStartNotifId() override { return -1; }
    std::string GetCurrentStartNotifIdString() override { return ""; }
    void InitChannels(const std::vector<std::shared_ptr<NotificationChannel>>&) override {}
    void SetNotification(const Notification&) override {}
    void Remove(const std::vector<int>&) override {}
    void RemoveAll(bool) override {}
    void SetTileNotificationWP8(const std::string&, engine::DateTime) override {}
};

// Every other platform: nothing is scheduled; the number is 0 and its text "0".
class NotificationSetterNull final : public INotificationSetter {
public:
    void Init(bool) override {}
    int GetCurrentStartNotifId() override { return 0; }
    std::string GetCurrentStartNotifIdString() override { return "0"; }
    void InitChannels(const std::vector<std::shared_ptr<NotificationChannel>>&) override {}
    void SetNotification(const Notification&) override {}
    void Remove(const std::vector<int>&) override {}
    void RemoveAll(bool) override {}
    void SetTileNotificationWP8(const std::string&, engine::DateTime) override {}
};

// The back end of the running platform (engine::Application::platform()).
std::unique_ptr<INotificationSetter> MakeNotificationSetter();

}  // namespace QEL::Notifications
