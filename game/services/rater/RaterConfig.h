#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/services/rater/RaterTypes.h"

namespace QEL::Rater {

// A condition's configured target: exactly "true" or "false" is a boolean, a 32-bit decimal
// an integer, anything else stays text.
using TargetValue = std::variant<bool, int, std::string>;
TargetValue TargetValueOf(std::string_view text);

// The entries of a configuration, in the order they are read.
using ConfigEntries = std::vector<std::pair<std::string, std::string>>;

// A flat JSON object whose every value is a string; none for anything else.
std::optional<ConfigEntries> ParseConfigEntries(std::string_view json);
// The first of `requiredKeys` missing from the entries or empty there; none when all hold.
std::optional<std::string> FirstMissingRequiredKey(const ConfigEntries& entries,
                                                   const std::vector<std::string>& requiredKeys);

// Everything one configuration sets, read in full before any of it is committed, so that a
// configuration that fails half-way leaves nothing behind.
struct StagedRaterConfig {
    // Every key containing "_cond_", in read order, with its target.
    std::vector<std::pair<std::string, TargetValue>> targets;
    std::string configId;
    std::string trigger;
    std::string configUrl;
    bool enabled = false;
    std::string reviewUrl;
    int maxSkipsToDisable = 0;
    int windowVariant = 0;
    std::optional<std::string> mail;  // none: the one in force stays
    int rewardSoft = 0;
    int rewardHard = 0;
    bool inAppReviewApiEnabled = false;
    std::optional<AnalyticsEvent> later;
    std::optional<AnalyticsEvent> low;
    std::optional<AnalyticsEvent> high;
    std::optional<AnalyticsEvent> cameBackAfterHigh;
};

// Reads the entries into a staged record. Fails, saying why, when one of the five fixed keys
// is missing or an analytics label holds no '|'.
struct StageOutcome {
    std::optional<StagedRaterConfig> config;
    std::string failure;
};
StageOutcome StageRaterConfig(const ConfigEntries& entries);

}  // namespace QEL::Rater
