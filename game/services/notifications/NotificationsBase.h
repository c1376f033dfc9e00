#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/services/notifications/INotificationSetter.h"
#include "game/services/notifications/NotificationSetters.h"

namespace QEL::Notifications {

// The base of a game's notification component: the game fills `channels` in InitChannels
// and hands Notification records to it; everything goes to the running platform's back end.
// Call InitInternal once, at creation, before anything else. The type parameter plays no
// part.
template <class T>
class NotificationsBase : public engine::Behaviour {
public:
    NotificationsBase() : notifSetter(MakeNotificationSetter()) {}

    // The back end's set-up, then the game's channels, created in the platform once.
    void InitInternal(bool enableLogs) {
        notifSetter->Init(enableLogs);
        InitChannels();
        notifSetter->InitChannels(channels);
    }
    int GetCurrentStartNotifId() { return notifSetter->GetCurrentStartNotifId(); }
    std::string GetCurrentStartNotifIdString() { return notifSetter->GetCurrentStartNotifIdString(); }
    void SetNotification(const Notification& notification) { notifSetter->SetNotification(notification); }
    // The first channel with this id, or null.
    std::shared_ptr<NotificationChannel> GetChannel(const std::string& id) const {
        for (const auto& channel : channels)
            if (channel && channel->id == id) return channel;
        return nullptr;
    }
    void Remove(const std::vector<int>& ids) { notifSetter->Remove(ids); }
    // `clearExisting` goes to the plugin: whether shown notifications go too.
    void RemoveAll(bool clearExisting) { notifSetter->RemoveAll(clearExisting); }
    void SetTileNotificationWP8(const std::string& id, engine::DateTime time) {
        notifSetter->SetTileNotificationWP8(id, time);
    }
    // A log prefix: "[" + the object's name + "] ".
    std::string GetTag() { return "[" + gameObject().name() + "] "; }

    std::unique_ptr<INotificationSetter> notifSetter;
    std::vector<std::shared_ptr<NotificationChannel>> channels;

protected:
    virtual void InitChannels() = 0;
};

}  // namespace QEL::Notifications
