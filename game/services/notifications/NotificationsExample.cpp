/*
 * Exercises the notification library by hand. Awake sets up the back end and the sample channels
 * and clears earlier notifications; each GUI pass then draws the buttons and acts on a pressed
 * one. The quick samples go through Schedule and the weekly ones through
 * CreateNotificationNextWeekday; both find their channel by id and end in the base class's
 * SetNotification.
 */
#include "game/services/notifications/NotificationsExample.h"

#include "engine/core/Gui.h"
#include "game/services/notifications/GUIGrid.h"

namespace QEL::Notifications {

namespace {

using Importance = NotificationChannel::ChannelImportance;

std::shared_ptr<NotificationChannel> Channel(const char* id, Importance importance, bool vibration,
                                             bool sound, const char* customSound, const char* displayName,
                                             const char* description) {
    auto channel = std::make_shared<NotificationChannel>(id);
    channel->importance = importance;
    channel->vibrationEnabled = vibration;
    channel->soundEnabled = sound;
    channel->customSoundName = customSound;
    channel->displayName = displayName;
    channel->description = description;
    return channel;
}

void Texts(Notification& n, const std::string& suffix) {
    n.status = "example_status" + suffix;
    n.title = "example_title" + suffix;
    n.content = "example_content" + suffix;
}

}  // namespace

void NotificationsExample::Awake() {
    InitInternal(true);
    // This has to follow InitInternal: on Android the bridge throws until its Init has loaded the
    // plugin class.
    RemoveAll(true);
}

void NotificationsExample::InitChannels() {
    // The ids here are the keys that OnGUI and CreateNotificationNextWeekday pass to GetChannel,
    // so a renamed id must change there too. An id that matches no channel gives a null channel,
    // not an error.
    channels = {
        Channel("high_importance", Importance::High, true, true, "custom_sound",
                "High importance notifications", "Only high importance notifs"),
        Channel("basic", Importance::Default, true, false, "", "Basic notifications",
                "All of the notifications"),
        Channel("low_importance", Importance::Low, false, false, "", "Low importance notifications",
                "Only low importance notifs"),
        Channel("s_low_importance", Importance::Min, false, false, "", "Super low importance notifications",
                "Only super low importance notifs"),
        Channel("none_importance", Importance::None, false, false, "", "The lowest importance notifications",
                "Only the lowest importance notifs"),
    };
}

void NotificationsExample::Schedule(int id, const std::string& channelId, const std::string& suffix,
                                    std::int64_t repeatMillis) {
    Notification n(id, GetChannel(channelId));
    n.timeToFire = engine::DateTime::Now().AddSeconds(kSampleDelaySeconds);
    n.millisToRepeat = repeatMillis;
    Texts(n, suffix);
    SetNotification(n);
}

void NotificationsExample::OnGUI() {
    // The panel's size only: the style is the pass's, and other panels draw after this one.
    const int fontSize = engine::GUI::fontSize();
    engine::GUI::SetFontSize(kFontSize);
    // Each channel's samples end in the word of its importance.
    if (GUIGrid::Button(0, 0, 3, 1, "Repeating 2 and once 3")) {
        // Two different ids keep these as separate notifications. Only the first passes an
        // interval, 60000 ms or one minute; the second takes the default of 0 and shows once.
        Schedule(2, "basic", "high", kRepeatMillis);
        Schedule(3, "basic", "high");
    }
    if (GUIGrid::Button(3, 0, 3, 1, "High importance 2")) Schedule(2, "high_importance", "urgent");
    if (GUIGrid::Button(6, 0, 3, 1, "Basic 3")) Schedule(3, "basic", "high");
    if (GUIGrid::Button(0, 1, 3, 1, "Low importance 1")) Schedule(1, "low_importance", "medium");
    if (GUIGrid::Button(3, 1, 3, 1, "Super low importance 4")) Schedule(4, "s_low_importance", "low");
    if (GUIGrid::Button(6, 1, 3, 1, "No importance 4")) Schedule(4, "none_importance", "off");
    if (GUIGrid::Button(0, 2, 3, 1, "Remove 1 and 2")) Remove({1, 2});
    if (GUIGrid::Button(3, 2, 3, 1, "Remove all")) RemoveAll(true);
    // What these two would show is open; they do nothing.
    GUIGrid::Button(0, 3, 3, 1, "Current id");
    GUIGrid::Button(3, 3, 3, 1, "Current id text");
    struct Weekday {
        int id;
        engine::DayOfWeek day;
        const char* text;
    };
    static constexpr Weekday kWeekdays[] = {{10, engine::DayOfWeek::Wednesday, "Wednesday 10"},
                                            {11, engine::DayOfWeek::Friday, "Friday 11"},
                                            {12, engine::DayOfWeek::Saturday, "Saturday 12"},
                                            {13, engine::DayOfWeek::Sunday, "Sunday 13"}};
    // Buttons are 3 cells wide, three to a row, from row 4 down: i = 2 lands at column 6 of row 4,
    // and i = 3 wraps to column 0 of row 5. The bound 4 is the length of kWeekdays and has to
    // change with it.
    for (int i = 0; i < 4; ++i) {
        const Weekday& w = kWeekdays[i];
        if (GUIGrid::Button((i % 3) * 3, 4 + i / 3, 3, 1, w.text))
            SetNotification(CreateNotificationNextWeekday(w.id, w.day, targetHour, true));
    }
    // Reached on every pass because nothing above returns early; a return added before it would
    // leave the larger font to the panels drawn later.
    engine::GUI::SetFontSize(fontSize);
}

engine::DateTime NotificationsExample::NearestWeekday(engine::DayOfWeek day, int hour) {
    const engine::DateTime today = engine::DateTime::Today();
    // Adding 7 keeps the left side of % from going negative, as C++ would then give a negative
    // remainder. With days numbered from Sunday = 0, a Friday looking for Wednesday gives (3 - 5 +
    // 7) % 7 = 5 days, and a Friday looking for Friday gives 7 % 7 = 0.
    const int days = (static_cast<int>(day) - static_cast<int>(today.dayOfWeek()) + 7) % 7;
    return today.AddDays(days).AddHours(hour);
}

Notification NotificationsExample::CreateNotificationNextWeekday(int id, engine::DayOfWeek day, int hour,
                                                                 bool repeating) {
    engine::DateTime time = NearestWeekday(day, hour);
    // On the day itself at 14:00, a 17:00 target is 3 h off and moves a week on; at 12:00 it is 5
    // h off and stays, as does one exactly 4 h off. A time already past gives a negative span,
    // which is also below the limit.
    if (time - engine::DateTime::Now() < engine::TimeSpan(kMinimumLeadHours, 0, 0)) time = time.AddDays(7);
    Notification n(id, GetChannel("basic"));
    n.timeToFire = time;
    n.millisToRepeat = repeating ? kWeekMillis : 0;
    // Adding a week leaves the weekday unchanged, so the suffix is right whether or not the time
    // was moved.
    Texts(n, "_" + time.ToString("dddd"));
    return n;
}

}  // namespace QEL::Notifications
