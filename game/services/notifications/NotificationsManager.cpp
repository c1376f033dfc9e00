/*
 * Schedules local reminders when the app is paused and removes them when it resumes, so they are
 * pending only while the player is away. One instance, held in a static handle, sets up the back
 * end in Awake. On a pause the reminder methods read the saved data and remote settings, work out
 * a local time for each reminder and pass text ids to the long SetNotification. That method checks
 * the tutorial, the channel and the texts before the record goes to the back end; a reminder that
 * fails a check is dropped without stopping the others.
 */
#include "game/services/notifications/NotificationsManager.h"

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/TextIds.h"
#include "game/services/localization/LocalizationManager.h"

namespace {

using QEL::Localization::LocalizationManager;

// Shared state sits in one struct so that a static reset can restore all of it by assigning a
// fresh value.
struct Statics {
    engine::Handle<NotificationsManager> instance;
    // What has been warned about once this run: delay fields, crate types.
    std::set<std::string> warned;
};
Statics& S() {
    static Statics s;
    return s;
}
[[maybe_unused]] const bool kReset = engine::RegisterStaticReset([] { S() = Statics{}; });

bool TutorialDone() {
    const auto& data = QEL::Firebase::Prefs::data;
    return data && data->mvpTutorialCompleted;
}

// Both ends are valid. Two tick counts that pass this test can be subtracted without overflowing
// 64 bits.
bool InCalendar(std::int64_t ticks) { return ticks >= 0 && ticks <= engine::DateTime::MaxTicks; }

// Local now plus (a UTC instant minus UTC now); none when the instant or the result lies
// outside the calendar.
std::optional<engine::DateTime> LocalTimeOf(std::int64_t utcTicks) {
    // Tested before any arithmetic, since the value may come straight from saved data and could
    // lie near the limits of the integer type.
    if (!InCalendar(utcTicks)) return std::nullopt;
    const engine::DateTime utcNow = engine::DateTime::UtcNow();
    // Both times come from one clock reading, so no time slips in between them. With 18:30 UTC and
    // 20:30 local, an instant of 19:00 UTC becomes 20:30 + 0:30 = 21:00. The offset is today's
    // even if daylight saving changes before the instant; GetMillisFromDate subtracts the current
    // offset too, so the two cancel out.
    const engine::DateTime now = utcNow.ToLocalTime();
    // Each term lies within the calendar, so neither sum overflows.
    const std::int64_t local = now.ticks() + (utcTicks - utcNow.ticks());
    // An instant close to either end of the calendar can still be pushed outside it by the UTC
    // offset.
    if (!InCalendar(local)) return std::nullopt;
    return engine::DateTime(local, engine::DateTimeKind::Local);
}

}  // namespace

NotificationsManager* NotificationsManager::instance() { return S().instance.Get(); }

void NotificationsManager::Awake() {
    NotificationsManager* current = S().instance.Get();
    if (current && current != this) {
        // The copy leaves before Init, whose RemoveAll would otherwise wipe the notifications of
        // the instance already running.
        engine::Destroy(&gameObject());
        return;
    }
    // The handle is set before Init because OnApplicationPause ignores any object that is not the
    // registered instance.
    S().instance = engine::Handle<NotificationsManager>(this);
    engine::DontDestroyOnLoad(&gameObject());
    Init();
}

void NotificationsManager::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the handle of the instance that stays.
    if (S().instance.Get() == this) S().instance = {};
}

void NotificationsManager::Init() {
    InitInternal(nativeLogsEnabled);
    // Reminders left from before this launch are dropped here. InitInternal goes first because the
    // Android bridge needs its plugin class loaded.
    RemoveAll(true);
}

void NotificationsManager::InitChannels() {
    // SetNotification looks the channel up by this same id and schedules nothing when it is not
    // found.
    auto channel = std::make_shared<QEL::Notifications::NotificationChannel>(DefaultChannelId);
    channel->displayName = "Basic notifications";
    channel->description = "All of the notifications";
    // High lies above Low, so DoesImportanceAllowSounds lets the sound enabled below through.
    channel->importance = QEL::Notifications::NotificationChannel::ChannelImportance::High;
    channel->vibrationEnabled = true;
    channel->soundEnabled = true;
    channel->customSoundName = "custom_sound";
    channels = {channel};
}

void NotificationsManager::OnApplicationPause(bool paused) {
    // A copy that is removing itself takes no part.
    if (S().instance.Get() != this) return;
    if (!paused) {
        // Clearing the flag lets the next pause schedule a new set from the data as it stands
        // then.
        scheduled_ = false;
        RemoveAll(true);
        return;
    }
    // The reminders of the first pause are still pending: a second set would double them.
    if (scheduled_) return;
    scheduled_ = true;
    SetNotifications();
}

void NotificationsManager::SetNotifications() {
    SetGeneralNotifications();
    SetChestsNotifications();
    SetEventsNotifications();
    SetDivisionsNotifications();
    SetIapsNotifications();
}

void NotificationsManager::SetGeneralNotifications() {
    const NotificationsConfig& config = FbRemoteConfig::notificationsConfig;
    // This switch covers both reminders of this method, the absence one (id 0) and the daily
    // reward one (id 4).
    if (!config.general_channel_on) return;
    if (auto at = AfterDelay(config.notif_absent_delay_hours, true, "notif_absent_delay_hours"))
        SetNotification(0, *at, 0, std::string(TextId("notif_absent_title")),
                        std::string(TextId("notif_absent_title")), std::string(TextId("notif_absent_desc")),
                        {});

    const auto& data = QEL::Firebase::Prefs::data;
    if (!data || !data->mvpTutorialCompleted || !FbRemoteConfig::dailyRewardsConfig.daily_rewards_active)
        return;
    // Despite its name, the field is used as the UTC instant of the coming reset; one that has
    // been reached gets no reminder.
    if (data->lastDailyDate <= engine::DateTime::UtcNow().ticks()) return;
    // The quiet hours below are judged in local time: a reset at 03:20 moves to 08:00 that day,
    // while 00:40 and 08:10 stay, because only hours 1 to 7 are moved.
    std::optional<engine::DateTime> reset = LocalTimeOf(data->lastDailyDate);
    if (!reset) return;
    // Not in the small hours: those resets wait for 08:00 the same morning.
    if (reset->hour() >= 1 && reset->hour() <= 7) reset = reset->date().AddHours(8);
    SetNotification(4, *reset, 0, std::string(TextId("notif_absent_title")),
                    std::string(TextId("notif_absent_title")),
                    std::string(TextId("notif_daily_reward_reset_desc")), {});
}

void NotificationsManager::SetChestsNotifications() {
    const NotificationsConfig& config = FbRemoteConfig::notificationsConfig;
    const auto& data = QEL::Firebase::Prefs::data;
    if (!config.chests_channel_on || !data || !data->lootboxes) return;
    bool anyActive = false;
    const std::int64_t utcNow = engine::DateTime::UtcNow().ticks();
    for (const Lootbox& crate : *data->lootboxes) {
        if (!crate.isActive) continue;
        // Set before the date and content checks, so an active crate that is skipped below still
        // holds back the reminder to start an unlock.
        anyActive = true;
        // Without this test a negative date would pass for a crate that is ready and would get
        // reminder 2.
        if (!InCalendar(crate.openDate)) continue;
        // A date still ahead means the crate is unlocking, and reminder 1 fires when it finishes.
        // A date already reached means it is ready but unopened, and reminder 2 fires after a
        // delay counted from now.
        if (crate.openDate > utcNow) {
            const LootboxData* entry = nullptr;
            if (const auto& content = Content::data; content && content->lootboxes)
                for (const LootboxData& box : content->lootboxes->lootboxes)
                    if (box.Id == crate.lootBoxId) {
                        entry = &box;
                        break;
                    }
            if (!entry) {
                // insert reports true only the first time a key goes in, so an unknown crate type
                // is logged once a run and not at every pause.
                if (S().warned.insert("crate " + std::to_string(crate.lootBoxId)).second)
                    Warn("no content for crate type " + std::to_string(crate.lootBoxId) +
                         ": no unlock reminder for it");
                continue;
            }
            const std::string nameId = LootboxLongNameTextId(entry->box_name);
            // The crate's name goes in as finished text, and SetNotification checks only the three
            // text ids, so a missing name has to be caught here.
            if (!LocalizationManager::Has(nameId)) {
                Warn("notification 1 not scheduled: the string table has no \"" + nameId + "\"");
                continue;
            }
            if (auto at = LocalTimeOf(crate.openDate))
                SetNotification(1, *at, 0, std::string(TextId("notif_chest_unlocked_title")),
                                std::string(TextId("notif_chest_unlocked_title")),
                                std::string(TextId("notif_chest_unlocked_desc")),
                                {LocalizationManager::GetText(nameId)});
        } else if (auto at =
                       AfterDelay(config.notif_to_open_delay_minutes, false, "notif_to_open_delay_minutes")) {
            SetNotification(2, *at, 0, std::string(TextId("notif_forgot_to_open_title")),
                            std::string(TextId("notif_forgot_to_open_title")),
                            std::string(TextId("notif_forgot_to_open_desc")), {});
        }
    }
    // Reminder 3 is for a player with no active crate at all, which includes an empty crate list.
    if (anyActive) return;
    if (auto at = AfterDelay(config.notif_to_unlock_delay_minutes, false, "notif_to_unlock_delay_minutes"))
        SetNotification(3, *at, 0, std::string(TextId("notif_forgot_to_unlock_title")),
                        std::string(TextId("notif_forgot_to_unlock_title")),
                        std::string(TextId("notif_forgot_to_unlock_desc")), {});
}

void NotificationsManager::SetNotification(int id, engine::DateTime timeToFire, std::int64_t millisToRepeat,
                                           const std::string& statusLocalizationId,
                                           const std::string& titleLocalizationId,
                                           const std::string& contentLocalizationId,
                                           const std::vector<std::string>& contentTranslationArgs) {
    // This gate covers every reminder sent through this overload, so callers need not test the
    // tutorial themselves. Absent save data counts as not done.
    if (!TutorialDone()) return;
    auto channel = GetChannel(DefaultChannelId);
    if (!channel) return;
    // A missing text would reach the lock screen as the table's marker.
    for (const std::string* textId : {&statusLocalizationId, &titleLocalizationId, &contentLocalizationId}) {
        if (!LocalizationManager::Has(*textId)) {
            Warn("notification " + std::to_string(id) + " not scheduled: the string table has no \"" +
                 *textId + "\"");
            return;
        }
    }
    QEL::Notifications::Notification n(id, channel);
    n.timeToFire = timeToFire;
    n.millisToRepeat = millisToRepeat;
    n.status = LocalizationManager::GetText(statusLocalizationId);
    n.title = LocalizationManager::GetText(titleLocalizationId);
    n.content = LocalizationManager::GetText(contentLocalizationId, contentTranslationArgs);
    // GetText signals arguments that do not fit the text by returning this marker, which must not
    // be shown to the player as content.
    if (n.content == LocalizationManager::kBadFormat) {
        Warn("notification " + std::to_string(id) + " not scheduled: \"" + contentLocalizationId +
             "\" does not format with its arguments");
        return;
    }
    // The record's default is true. One pause schedules several reminders in a row, and none of
    // them is meant to clear those before it.
    n.clearPreviousNotifications = false;
    // This is the one-argument overload, which hands the record to the platform's back end; it
    // does not call this method again.
    SetNotification(n);
}

std::optional<engine::DateTime> NotificationsManager::AfterDelay(float amount, bool hours,
                                                                 const char* field) {
    // NaN is not below 0, so the sign test alone would let it through to the date arithmetic. An
    // amount of 0 is accepted and gives the present moment.
    if (!std::isfinite(amount) || amount < 0.0f) {
        if (S().warned.insert(field).second)
            Warn(std::string("the remote ") + field +
                 " is not a finite number of 0 or more: nothing is scheduled for it");
        return std::nullopt;
    }
    const engine::DateTime now = engine::DateTime::Now();
    // The result is local time, as timeToFire expects: an amount of 30 means 30 hours from now
    // with hours set, and 30 minutes without.
    return hours ? now.AddHours(amount) : now.AddMinutes(amount);
}

// Logs on every call; the once-a-run limit lies with those callers that first insert a key into
// S().warned.
void NotificationsManager::Warn(const std::string& message) { engine::Debug::LogWarning(GetTag() + message); }
