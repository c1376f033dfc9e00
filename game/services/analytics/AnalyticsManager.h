#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/services/analytics/Events.h"

// The player's analytics counters on this device and the events that carry them.
//
// The counters live in the device preferences (through Prefs), default 0, each written and
// saved at once; a stored value that cannot be one (another type, a float that is not
// finite) reads as 0. LogEvent sends an event with the 24 common player parameters. The
// six bookings take a backend reply's new currency total and book its difference from the
// total the profile still holds, so they must run before the profile takes the new total;
// a booking made after the profile changed books nothing. Main thread.
class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    // Events::Log(eventName, logTo, the common parameters).
    static void LogEvent(const std::string& eventName, LogTo logTo);
    // In order: "hard_state", "hard_spent", "hard_game", "soft_state", "soft_spent",
    // "soft_game", "iap_count", "ad_count_streak", "ad_count_crate", "ad_count_daily_rewards",
    // "player_realtime", "player_lifetime", "max_unlocked_league" (highest championship + 1),
    // "ad_hard", "ad_soft", "iap_hard", "iap_soft", "duel_win_count", "duel_lose_count",
    // "common_cards_count", "rare_cards_count", "epic_cards_count", "lose_in_row",
    // "win_in_row", then `otherParam` when given. Currencies and their counters are doubles,
    // the rest 64-bit integers. Without a profile its values (currencies, league, cards)
    // read 0, with a warning.
    static std::vector<EventParameter> GetEventParameters(
        std::optional<EventParameter> otherParam = std::nullopt);
    // A purchase event with "iap_name" = iapId; the first on the device is followed by
    // "first_iap_" + iapId with the same parameters.
    static void LogIapEvent(const std::string& eventName, const std::string& iapId, LogTo logTo);

    // A gain goes to "hard_game" ("soft_game"), a loss to "hard_spent" ("soft_spent").
    static void UpdateHardValue(float hardNewValue);
    static void UpdateSoftValue(float softNewValue);
    // Only gains are booked: rewarded-ad payouts and purchases.
    static void UpdateAdHardValue(float hardNewValue);
    static void UpdateAdSoftValue(float softNewValue);
    static void UpdateIapHardValue(float hardNewValue);
    static void UpdateIapSoftValue(float softNewValue);

    // The counters, under the preference keys of their names.
    static float hard_spent();
    static void set_hard_spent(float value);
    static float hard_game();
    static void set_hard_game(float value);
    static float soft_spent();
    static void set_soft_spent(float value);
    static float soft_game();
    static void set_soft_game(float value);
    // Written by the catalogue's purchase completion too (the same key).
    static int iap_count();
    static void set_iap_count(int value);
    static int ad_count_streak();
    static void set_ad_count_streak(int value);
    static int ad_count_crate();
    static void set_ad_count_crate(int value);
    static int ad_count_daily_rewards();
    static void set_ad_count_daily_rewards(int value);
    static int player_realtime();
    static void set_player_realtime(int value);
    static int player_lifetime();
    static void set_player_lifetime(int value);
    static float ad_hard();
    static void set_ad_hard(float value);
    static float ad_soft();
    static void set_ad_soft(float value);
    static float iap_hard();
    static void set_iap_hard(float value);
    static float iap_soft();
    static void set_iap_soft(float value);
    static int duel_win_count();
    static void set_duel_win_count(int value);
    static int duel_lose_count();
    static void set_duel_lose_count(int value);
    static int lose_in_row();
    static void set_lose_in_row(int value);
    static int win_in_row();
    static void set_win_in_row(int value);
    static bool first_iap();
    static void set_first_iap(bool value);
};
