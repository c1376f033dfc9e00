#pragma once

#include <string>

#include "engine/format/DateTime.h"
#include "game/services/notifications/Notification.h"
#include "game/services/notifications/NotificationsBase.h"

namespace QEL::Notifications {

// The library's developer sample: five channels of every importance and a panel of buttons
// (immediate-mode, font size 30) that schedule sample notifications 2 s ahead, remove them,
// or schedule weekly ones for the next Wednesday, Friday, Saturday and Sunday at 17:00. Its
// texts are not localized. Nothing in the game uses it.
class NotificationsExample : public NotificationsBase<NotificationsExample> {
public:
    static constexpr int targetHour = 17;
    static constexpr int kFontSize = 30;
    static constexpr double kSampleDelaySeconds = 2.0;
    static constexpr std::int64_t kRepeatMillis = 60000;
    static constexpr std::int64_t kWeekMillis = 604800000;
    // A weekday time less than this far ahead moves a week on.
    static constexpr int kMinimumLeadHours = 4;

    void Awake() override;
    void OnGUI() override;

    // Today plus the days to the next `day` (today itself when it is that day), at hour:00:00
    // local time.
    static engine::DateTime NearestWeekday(engine::DayOfWeek day, int hour);
    // A notification on "basic" at NearestWeekday(day, hour), a week later when that lies less
    // than 4 hours ahead (or has passed); weekly when `repeating`.
    Notification CreateNotificationNextWeekday(int id, engine::DayOfWeek day, int hour, bool repeating);

protected:
    void InitChannels() override;

private:
    // A sample on channel `channelId`, 2 s from now, with texts ending in `suffix`.
    void Schedule(int id, const std::string& channelId, const std::string& suffix,
                  std::int64_t repeatMillis = 0);
};

}  // namespace QEL::Notifications
