#pragma once

#include <string>
#include <string_view>

// The device preferences read and written through Prefs, each with the default its readers
// give. Keys built from ids (a map, a difficulty, a pack) are made by the functions below.
namespace PrefKeys {

template <class T>
struct Key {
    std::string_view name;
    T defaultValue;
};
using IntKey = Key<int>;
using FloatKey = Key<float>;
using BoolKey = Key<bool>;
using TextKey = Key<std::string_view>;

// Session and duel counters of the rating prompt; written only once a profile exists and its
// tutorial is completed.
inline constexpr IntKey Session{"Session", 1};
inline constexpr IntKey GameCounter{"GameCounter", 0};
inline constexpr IntKey GameBalance{"GameBalance", 0};
inline constexpr IntKey WonInARow{"WonInARow", 0};
inline constexpr IntKey WonDuels{"WonDuels", 0};
inline constexpr IntKey LostDuels{"LostDuels", 0};

// Analytics currency counters.
inline constexpr FloatKey HardSpent{"hard_spent", 0.0f};
inline constexpr FloatKey HardGame{"hard_game", 0.0f};
inline constexpr FloatKey SoftSpent{"soft_spent", 0.0f};
inline constexpr FloatKey SoftGame{"soft_game", 0.0f};
inline constexpr FloatKey AdHard{"ad_hard", 0.0f};
inline constexpr FloatKey AdSoft{"ad_soft", 0.0f};
inline constexpr FloatKey IapHard{"iap_hard", 0.0f};
inline constexpr FloatKey IapSoft{"iap_soft", 0.0f};

// Analytics counters.
inline constexpr IntKey IapCount{"iap_count", 0};
inline constexpr IntKey AdCountStreak{"ad_count_streak", 0};
inline constexpr IntKey AdCountCrate{"ad_count_crate", 0};
inline constexpr IntKey AdCountDailyRewards{"ad_count_daily_rewards", 0};
inline constexpr IntKey PlayerRealtime{"player_realtime", 0};
inline constexpr IntKey PlayerLifetime{"player_lifetime", 0};
inline constexpr IntKey DuelWinCount{"duel_win_count", 0};
inline constexpr IntKey DuelLoseCount{"duel_lose_count", 0};
inline constexpr IntKey LoseInRow{"lose_in_row", 0};
inline constexpr IntKey WinInRow{"win_in_row", 0};
// The first purchase has been reported.
inline constexpr BoolKey FirstIap{"first_iap", false};

// Retention report. The last report date is local ticks in decimal; its readers default it
// to the current local time's ticks, so it has no fixed default here.
inline constexpr IntKey RetentionDaysCount{"retentionDaysCount", 0};
inline constexpr IntKey CurrentRetentionDay{"currentRetentionDay", 1};
inline constexpr std::string_view RetentionLastReportDate = "retentionLastReportDate";
inline constexpr BoolKey RetentionStartedReporting{"retentionStartedReporting", false};

// Settings.
inline constexpr IntKey AaSettings{"aaSettings", 0};
inline constexpr IntKey QualitySettings{"qualitySettings", 1};
// Ticks in decimal.
inline constexpr TextKey SettingsIndicatorDate{"settingsIndicatorDate", "0"};
inline constexpr TextKey UnlockEventMenuResetDate{"unlockEventMenuResetDate", ""};

// The player name has been sent to the backend.
inline constexpr BoolKey UserNameSaved{"UserNameSaved", false};
// The jump-event tutorial may still be shown.
inline constexpr BoolKey JumpEventTutorial{"jumpEventTutorial", true};

// Best duel time per map (float); its readers default it to the time just ridden.
std::string BestTime(int mapId);
// Best jump distance per difficulty (float).
std::string JumpEventBest(int difficultyId);
inline constexpr float JumpEventBestDefault = 0.0f;
// A one-time unlock animation (bool); the modifier is a championship id, or empty.
std::string UnlockAnimation(std::string_view animationKey, std::string_view modifier);
inline constexpr bool UnlockAnimationDefault = false;
// Special packs: bought (int), active (bool), activated once (bool), end time (ticks in decimal).
std::string PacksBought(int packId);
inline constexpr int PacksBoughtDefault = 0;
std::string PackActive(int packId);
inline constexpr bool PackActiveDefault = false;
std::string PackActivated(int packId);
inline constexpr bool PackActivatedDefault = false;
std::string PackEnd(int packId);
inline constexpr std::string_view PackEndDefault = "0";

}  // namespace PrefKeys
