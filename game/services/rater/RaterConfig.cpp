/*
 * Turns a configuration text into one staged record in separate steps. ParseConfigEntries reads
 * the text into ordered key and value pairs, FirstMissingRequiredKey can test those pairs against
 * a list, and StageRaterConfig picks the condition targets, settings and analytics labels out of
 * them. No step keeps state or touches the settings in force: each hands back its result or an
 * empty optional, so a caller has a whole record to commit or nothing.
 */
#include "game/services/rater/RaterConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/format/AsciiText.h"
#include "game/core/data/tables/TableText.h"

namespace QEL::Rater {

namespace {

// Configuration texts are small; anything larger is not one.
constexpr std::size_t kMaxConfigBytes = 64 * 1024;

// A linear scan, so the first of two equal keys wins. The pointer leads into `entries` and holds
// only while they live unchanged.
const std::string* Find(const ConfigEntries& entries, std::string_view key) {
    for (const auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

// A missing key and a text that is no number both give 0, so a caller cannot tell them apart from
// a configured "0".
int DecimalOrZero(const ConfigEntries& entries, std::string_view key) {
    const std::string* value = Find(entries, key);
    return value ? table_text::ParseInt(*value).value_or(0) : 0;
}

}  // namespace

// The comparison is case-sensitive: "true" gives a boolean and "12" the integer 12, while "True"
// and "1.5" stay text.
TargetValue TargetValueOf(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    if (auto number = table_text::ParseInt(text)) return *number;
    return std::string(text);
}

std::optional<ConfigEntries> ParseConfigEntries(std::string_view json) {
    if (json.size() > kMaxConfigBytes) return std::nullopt;
    // The final `false` turns parser exceptions off: broken text yields a discarded value, tested
    // next. The ordered type keeps the keys as the text lists them, where the plain one would sort
    // them.
    const auto doc = nlohmann::ordered_json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    ConfigEntries entries;
    for (const auto& [key, value] : doc.items()) {
        // One unquoted value, such as 5 instead of "5", refuses the whole text and not just its
        // entry.
        if (!value.is_string()) return std::nullopt;
        entries.emplace_back(key, value.get<std::string>());
    }
    return entries;
}

std::optional<std::string> FirstMissingRequiredKey(const ConfigEntries& entries,
                                                   const std::vector<std::string>& requiredKeys) {
    for (const std::string& key : requiredKeys) {
        const std::string* value = Find(entries, key);
        // A key that is present but empty counts as missing here, unlike in StageRaterConfig,
        // which asks only for presence.
        if (!value || value->empty()) return key;
    }
    return std::nullopt;
}

StageOutcome StageRaterConfig(const ConfigEntries& entries) {
    StagedRaterConfig staged;
    for (const auto& [key, value] : entries) {
        // The mark may stand anywhere in the key: "apprater_cond_gamesession" is taken,
        // "apprater_kind" is not.
        if (key.find("_cond_") == std::string::npos) continue;
        auto existing = std::find_if(staged.targets.begin(), staged.targets.end(),
                                     [&](const auto& target) { return target.first == key; });
        // A repeated key keeps its first place in the list and takes the later value.
        if (existing != staged.targets.end())
            existing->second = TargetValueOf(value);
        else
            staged.targets.emplace_back(key, TargetValueOf(value));
    }

    struct Fixed {
        const char* key;
        std::string* field;
    };
    std::string enabled;
    // Checked in this order, so the failure names the first absent key. Returning from here drops
    // `staged` with all the targets already read.
    for (const Fixed& fixed :
         {Fixed{"apprater_config_id", &staged.configId}, Fixed{"apprater_trigger", &staged.trigger},
          Fixed{"apprater_config_url", &staged.configUrl}, Fixed{"apprater_enabled", &enabled},
          Fixed{"apprater_link", &staged.reviewUrl}}) {
        const std::string* value = Find(entries, fixed.key);
        if (!value) return {std::nullopt, std::string("no ") + fixed.key};
        *fixed.field = *value;
    }
    // Only these two exact spellings enable the prompt; the in-app switch below is trimmed and
    // compared without regard to case.
    staged.enabled = enabled == "true" || enabled == "YES";

    staged.maxSkipsToDisable = DecimalOrZero(entries, "apprater_not_now_never_show");
    staged.windowVariant = DecimalOrZero(entries, "apprater_kind");
    if (const std::string* mail = Find(entries, "apprater_mail")) staged.mail = *mail;
    staged.rewardSoft = DecimalOrZero(entries, "apprater_reward_soft");
    staged.rewardHard = DecimalOrZero(entries, "apprater_reward_hard");
    if (const std::string* inApp = Find(entries, "apprater_inAppReviewApi_enabled"))
        staged.inAppReviewApiEnabled = engine::ascii::EqualsIgnoreCase(engine::ascii::Trim(*inApp), "true");

    struct Label {
        const char* key;
        std::optional<AnalyticsEvent>* field;
    };
    // An absent label is fine and leaves its field empty, so that outcome has no event; a label
    // that is present but cannot be split fails the whole configuration.
    for (const Label& label :
         {Label{"apprater_analytics_later", &staged.later}, Label{"apprater_analytics_1-3", &staged.low},
          Label{"apprater_analytics_4-5", &staged.high},
          Label{"apprater_analytics_back-4-5", &staged.cameBackAfterHigh}}) {
        const std::string* value = Find(entries, label.key);
        if (!value) continue;
        *label.field = AnalyticsEvent::FromJoined(*value);
        if (!*label.field) return {std::nullopt, std::string(label.key) + " holds no '|'"};
    }
    return {std::move(staged), {}};
}

}  // namespace QEL::Rater
