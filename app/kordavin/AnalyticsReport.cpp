/*
 * Prints analytics as text in two ways: a line for each event while the run goes on, and a summary
 * on request. The constructor subscribes to the log, so events are reported from the moment the
 * object exists. The summary reads the counters afresh when it is called, from the analytics
 * manager and the stored preferences.
 */
#include "app/kordavin/AnalyticsReport.h"

#include <charconv>
#include <utility>
#include <vector>

#include "engine/analytics/AnalyticsLog.h"
#include "game/core/data/Prefs.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace {

std::string Number(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The name is not owned and must outlive the entry; the table below uses string literals.
struct Counter {
    const char* name;
    double value;
};

// The order here is the order of printing. Integers and the flag are turned into double so that
// one list and one zero test serve them all.
std::vector<Counter> Counters() {
    using A = AnalyticsManager;
    using QEL::Firebase::Prefs;
    return {{"hard_spent", A::hard_spent()},
            {"hard_game", A::hard_game()},
            {"soft_spent", A::soft_spent()},
            {"soft_game", A::soft_game()},
            {"iap_count", static_cast<double>(A::iap_count())},
            {"ad_count_streak", static_cast<double>(A::ad_count_streak())},
            {"ad_count_crate", static_cast<double>(A::ad_count_crate())},
            {"ad_count_daily_rewards", static_cast<double>(A::ad_count_daily_rewards())},
            {"player_realtime", static_cast<double>(A::player_realtime())},
            {"player_lifetime", static_cast<double>(A::player_lifetime())},
            {"ad_hard", A::ad_hard()},
            {"ad_soft", A::ad_soft()},
            {"iap_hard", A::iap_hard()},
            {"iap_soft", A::iap_soft()},
            {"duel_win_count", static_cast<double>(A::duel_win_count())},
            {"duel_lose_count", static_cast<double>(A::duel_lose_count())},
            {"lose_in_row", static_cast<double>(A::lose_in_row())},
            {"win_in_row", static_cast<double>(A::win_in_row())},
            {"first_iap", A::first_iap() ? 1.0 : 0.0},
            {"fb_event_game_count", static_cast<double>(Prefs::Get("fb_event_game_count", 0))},
            {"fb_event_last_league", static_cast<double>(Prefs::Get("fb_event_last_league", 0))},
            {"fb_event_tutorial_finish", static_cast<double>(Prefs::Get("fb_event_tutorial_finish", 0))}};
}

}  // namespace

AnalyticsReport::AnalyticsReport(std::function<void(const std::string&)> say) : say_(std::move(say)) {
    // The handler keeps this object's address, so the report must not be moved or copied to
    // replace it. logged_ is declared after say_ and is thus destroyed first, ending the
    // subscription while the function still exists.
    logged_ = engine::AnalyticsLog::Logged().Subscribe([this](const engine::AnalyticsLog::Line& line) {
        say_("analytics [" + std::string(line.sink) + "] " + std::string(line.name) + ", " +
             std::to_string(line.parameterCount) + (line.parameterCount == 1 ? " parameter" : " parameters"));
    });
}

void AnalyticsReport::PrintSummary() const {
    say_("analytics log: " + engine::AnalyticsLog::path().string());
    std::string counters;
    for (const Counter& c : Counters()) {
        // The comparison is exact, so tiny and negative values are printed. The flag shows as 1
        // when set and is left out otherwise.
        if (c.value == 0.0) continue;
        counters += (counters.empty() ? "" : ", ") + std::string(c.name) + " " + Number(c.value);
    }
    say_("analytics counters: " + (counters.empty() ? std::string("none") : counters));
}
