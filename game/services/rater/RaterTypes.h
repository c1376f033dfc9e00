#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QEL::Rater {

// The verdict on offering the prompt for a trigger, in the order the checks run.
enum class RaterShowResult : int {
    Ok = 0,
    AlreadyShown = 1,
    InactiveTrigger = 2,
    AlreadyRated = 3,
    IsNotEnabled = 4,
    ConditionsNotSatisfied = 5,
    ConfigBeingDownloaded = 6,
    WindowNotReady = 7,
    SkippedTooManyTimes = 8,
    NoConnection = 9,
};

// What the player answered in the rating window.
enum class RaterResult : int {
    NotShown = 0,
    Later = 1,
    Low = 2,
    High = 3,
    CameBackAfterHigh = 4,
};

std::string_view NameOf(RaterShowResult result);
std::string_view NameOf(RaterResult result);

// An analytics label of one outcome: category and action.
struct AnalyticsEvent {
    std::string category;
    std::string action;

    // From one text of the two joined by '|' (split at every '|': the first piece is the
    // category, the second the action); none for a text without '|'.
    static std::optional<AnalyticsEvent> FromJoined(std::string_view joined);
};

}  // namespace QEL::Rater
