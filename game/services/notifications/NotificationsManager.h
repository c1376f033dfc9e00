#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/format/DateTime.h"
#include "game/services/notifications/NotificationsBase.h"
#include "game/services/notifications/NotificationsExample.h"

// The game's reminders while the player is away. Every pause schedules them afresh from
// the profile, the remote configuration and the clock; every return (and every start)
// clears them all. Nothing is scheduled before the first tutorial is finished.
//
//     0  notif_absent_delay_hours after the pause             general group
//     4  when the daily reward resets (01:00-07:59 -> 08:00)  general group, daily rewards on
//     1  when a running crate's timer ends, with its name     crate group, one per crate
//     2  notif_to_open_delay_minutes after the pause          crate group, one per crate that
//                                                             waits to be opened
//     3  notif_to_unlock_delay_minutes after the pause        crate group, when no crate is active
//
// Several running crates each request id 1, in list order; the plugin keeps every request
// (one that replaced by id would keep only the last). A second pause without a return
// schedules nothing more. A delay that is not a finite number of 0 or more, or a text the
// string table lacks, schedules nothing for that reminder, with a warning; a date outside
// the calendar schedules nothing for its reminder either. The 08:00 of a daily reset is
// local time at the pause's UTC offset: a zone or daylight-saving change before it falls
// moves it by that change. The first manager lasts the run; a later one removes its object
// at creation.
class NotificationsManager
    : public QEL::Notifications::NotificationsBase<QEL::Notifications::NotificationsExample> {
public:
    static constexpr const char* DefaultChannelId = "high_importance";

    static NotificationsManager* instance();

    // Passed to the plugin at set-up.
    bool nativeLogsEnabled = true;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // The plugin's set-up with the channel, then every notification cleared.
    void Init();
    void SetNotifications();
    void SetGeneralNotifications();
    void SetChestsNotifications();
    // Groups that schedule nothing yet.
    void SetEventsNotifications() {}
    void SetDivisionsNotifications() {}
    void SetIapsNotifications() {}

    using NotificationsBase::SetNotification;
    // Builds one notification on the default channel, its texts in the player's language,
    // and schedules it; nothing without a profile whose first tutorial is finished.
    void SetNotification(int id, engine::DateTime timeToFire, std::int64_t millisToRepeat,
                         const std::string& statusLocalizationId, const std::string& titleLocalizationId,
                         const std::string& contentLocalizationId,
                         const std::vector<std::string>& contentTranslationArgs);

protected:
    void InitChannels() override;

private:
    // Local now plus a delay from the remote configuration; none (warned once) for a delay
    // that is not finite or is below 0.
    std::optional<engine::DateTime> AfterDelay(float amount, bool hours, const char* field);
    void Warn(const std::string& message);

    // Reminders are pending: a pause without a return since the last scheduling.
    bool scheduled_ = false;
};
