#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/json/JsonFields.h"

namespace QEL::Ads::Internal {

// One condition a sub-configuration requires of a stored counter.
struct SubConfigCondition {
    std::string counterName = "new";
    int value = 0;
    // ">", ">=", "<=", "==", "!=" or "<"; any other text never holds.
    std::string condition = ">=";

    // The name, the operator and the value written together ("new>=0").
    std::string ToString() const;
};
ENGINE_JSON_FIELDS(SubConfigCondition, counterName, value, condition)

// A counter whose threshold gates the in-game interstitial.
struct Counter {
    // A disabled counter is neither raised by triggers nor tested.
    bool enabled = true;
    std::string name;
    // The game's counter triggers that add to it.
    std::vector<std::string> triggers;
    // The threshold until the run's first in-game interstitial, and from then on.
    int firstCounter = 0;
    int counter = 0;
    bool resetOnShow = false;
    bool resetOnEntryShow = false;
    // Its value lives for one run only.
    bool sessionOnly = false;
    // Between the stored value (left) and the threshold (right).
    std::string comparison = ">=";
    bool decrementedByRewardedVideo = false;
};
ENGINE_JSON_FIELDS(Counter, enabled, name, triggers, firstCounter, counter, resetOnShow, resetOnEntryShow,
                   sessionOnly, comparison, decrementedByRewardedVideo)

struct SubConfig {
    // All must hold for the sub-configuration to apply; none: it always applies.
    std::vector<SubConfigCondition> requiredCounters;
    bool entryEnabled = false;
    // The show triggers at which an in-game interstitial may be shown.
    std::vector<std::string> showTriggers;
    std::vector<Counter> counters;
};
ENGINE_JSON_FIELDS(SubConfig, requiredCounters, entryEnabled, showTriggers, counters)

struct CountryGroup {
    // Locale codes ("en-GB") and the catch-all "all".
    std::vector<std::string> countries{"all"};
    // Tried in order.
    std::vector<SubConfig> subconfigs;
    // Used when no sub-configuration of the list applies. A document without the key has an
    // empty one; null in the document means the group has none (and is written back as null).
    std::optional<SubConfig> defaultConfig = SubConfig{};
};
inline constexpr auto EngineJsonFields(const CountryGroup*) {
    return std::tuple{
        engine::JsonField("countries", &CountryGroup::countries),
        engine::JsonField("subconfigs", &CountryGroup::subconfigs),
        engine::JsonField("defaultConfig", &CountryGroup::defaultConfig, engine::JsonAbsent::WriteNull)};
}

// The ad configuration document: which network mediates, which versions show no ads, the
// time-outs, and per group of countries the sub-configurations. Every field at its default is
// the configuration of a run that has no other. The same form is stored, shipped and
// downloaded.
struct AdConfig {
    // The longest document taken from any source.
    static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;

    std::string id;
    std::string remoteConfigUrl;
    // "admob", "heyzap" or "ironsource", in any case; anything else means the first network.
    std::string mediationSwitch;
    std::vector<int> appVersionNoAds;
    std::string maxAdContentRating;
    // Seconds the download may take before the run goes on without it.
    int remoteTimeout = 5;
    // Seconds allowed for the first interstitial to be cached.
    int snrTimeout = 5;
    int snrIngameTimeout = 5;
    int snrRewardedTimeout = 5;
    // Seconds allowed for game-supplied counter storage to become ready.
    int customPrefsTimeout = 60;
    // In order of preference.
    std::vector<CountryGroup> countryGroups;

    // Read by the object mapper: keys that name no field are ignored, a missing key keeps the
    // default, and a value of the wrong type, an integer out of range or a text over
    // kMaxDocumentBytes fails the whole parse (`error` says why).
    static std::optional<AdConfig> FromJson(std::string_view text, std::string* error = nullptr);
    // Compact, or indented when `pretty`; every field is written.
    std::string ToJson(bool pretty) const;
    bool HasConfigUrl() const { return !remoteConfigUrl.empty(); }
};
ENGINE_JSON_FIELDS(AdConfig, id, remoteConfigUrl, mediationSwitch, appVersionNoAds, maxAdContentRating,
                   remoteTimeout, snrTimeout, snrIngameTimeout, snrRewardedTimeout, customPrefsTimeout,
                   countryGroups)

// The stored value (left) against the right-hand side by one of the six operators; any other
// operator text is false.
bool CompareCounter(std::string_view op, int left, int right);

}  // namespace QEL::Ads::Internal
