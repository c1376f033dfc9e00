/*
 * Gives the rater's verdicts and answers a printable name, and splits a joined analytics label
 * into its category and action. All of it is stateless.
 */
#include "game/services/rater/RaterTypes.h"

namespace QEL::Rater {

std::string_view NameOf(RaterShowResult result) {
    // With no default case, a compiler can warn when a new verdict has no name here. The return
    // after the switch serves a number cast to the enum that matches none of them.
    switch (result) {
        case RaterShowResult::Ok:
            return "Ok";
        case RaterShowResult::AlreadyShown:
            return "AlreadyShown";
        case RaterShowResult::InactiveTrigger:
            return "InactiveTrigger";
        case RaterShowResult::AlreadyRated:
            return "AlreadyRated";
        case RaterShowResult::IsNotEnabled:
            return "IsNotEnabled";
        case RaterShowResult::ConditionsNotSatisfied:
            return "ConditionsNotSatisfied";
        case RaterShowResult::ConfigBeingDownloaded:
            return "ConfigBeingDownloaded";
        case RaterShowResult::WindowNotReady:
            return "WindowNotReady";
        case RaterShowResult::SkippedTooManyTimes:
            return "SkippedTooManyTimes";
        case RaterShowResult::NoConnection:
            return "NoConnection";
    }
    return "Unknown";
}

std::string_view NameOf(RaterResult result) {
    switch (result) {
        case RaterResult::NotShown:
            return "NotShown";
        case RaterResult::Later:
            return "Later";
        case RaterResult::Low:
            return "Low";
        case RaterResult::High:
            return "High";
        case RaterResult::CameBackAfterHigh:
            return "CameBackAfterHigh";
    }
    return "Unknown";
}

// Splits at the first '|' and cuts the rest at the next one: "a|b|c" gives "a" and "b", the "c" is
// dropped. "a|" passes with an empty action. When no second '|' follows, find returns npos and
// substr takes the whole rest. Both parts are copied, so the event outlives `joined`.
std::optional<AnalyticsEvent> AnalyticsEvent::FromJoined(std::string_view joined) {
    const auto first = joined.find('|');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view rest = joined.substr(first + 1);
    return AnalyticsEvent{std::string(joined.substr(0, first)), std::string(rest.substr(0, rest.find('|')))};
}

}  // namespace QEL::Rater
