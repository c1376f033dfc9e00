/*
 * Maps rewarded slots to ad unit ids and back through the names of project parameters. Slot to id
 * asks ParameterManager directly, while id to slot and AdUnitIdIsRewarded search the map held in
 * the set, so they find nothing until it is filled.
 */
#include "game/ads/mediation/AdParameters.h"

#include <charconv>

#include "engine/core/StaticReset.h"
#include "game/core/base/ParameterManager.h"

namespace QEL::Ads {

using QEL::ProjectPluginParameters::ParameterManager;

AdParameters AdParameters::current;

namespace {
[[maybe_unused]] const bool resetRegistered =
    engine::RegisterStaticReset([] { AdParameters::current = AdParameters{}; });

std::string SlotText(int adSlot, bool twoDigits) {
    std::string digits = std::to_string(adSlot);
    // Slot 3 becomes "03" and 12 stays as it is; negative numbers are not padded.
    if (twoDigits && adSlot >= 0 && digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return std::string(AdParameters::rewardedVideoPrefix) + digits;
}
}  // namespace

std::optional<int> AdParameters::SlotOfParameterName(std::string_view name) {
    const auto at = name.find(rewardedVideoPrefix);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = name.substr(at + rewardedVideoPrefix.size());
    int slot = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), slot);
    // The number must fill the whole rest of the name: "03" gives 3, while "3b" and an empty rest
    // give none.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return slot;
}

std::optional<std::string> AdParameters::GetRewardedVideoAdUnitId(int adSlot) const {
    const ParameterManager& parameters = ParameterManager::Instance();
    // The padded name is tried first, so "03" wins over "3" when both exist.
    for (bool twoDigits : {true, false}) {
        const std::string name = SlotText(adSlot, twoDigits);
        if (parameters.Has(name)) return parameters.Get(name);
    }
    return std::nullopt;
}

int AdParameters::GetRewardedVideoAdSlot(const std::string& adUnitId) const {
    // The map is walked in name order, so an id held twice yields the slot of the first name.
    for (const auto& [name, id] : rewardedVideoAdUnitId)
        if (id == adUnitId) return SlotOfParameterName(name).value_or(0);
    return 0;
}

int AdParameters::GetRewardedVideoSlotAdsCount() const {
    const auto named = ParameterManager::Instance().GetAll(
        [](const std::string& key) { return key.find(rewardedVideoPrefix) != std::string::npos; });
    int count = 0;
    for (const auto& [name, id] : named)
        if (SlotOfParameterName(name)) ++count;
    return count;
}

bool AdParameters::AdUnitIdIsRewarded(const std::string& id) const {
    for (const auto& [name, unit] : rewardedVideoAdUnitId)
        if (unit == id) return true;
    return false;
}

}  // namespace QEL::Ads
