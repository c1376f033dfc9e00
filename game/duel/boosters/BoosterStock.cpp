/*
 * Answers stock questions from the current profile and remote configuration, keeping no copy, so
 * each call sees the latest data.
 */
#include "game/duel/boosters/BoosterStock.h"

#include "engine/format/NumberFormat.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"

namespace booster_stock {

int Owned(int id) {
    const auto& profile = QEL::Firebase::Prefs::data;
    // The id doubles as an index: with 3 counts, id 2 reads the last and id 3 gives 0.
    if (!profile || id < 0 || static_cast<std::size_t>(id) >= profile->boostersCount.size()) return 0;
    return profile->boostersCount[static_cast<std::size_t>(id)];
}

std::string OwnedText(int id) { return engine::NumberFormat::ToString(Owned(id)); }

const Booster* AtPosition(int position) {
    const auto& config = FbRemoteConfig::boostersConfig;
    if (!config || position < 0 || static_cast<std::size_t>(position) >= config->boosters.size())
        return nullptr;
    // Points into the configuration's own list, so callers should not keep it across a
    // configuration change.
    return &config->boosters[static_cast<std::size_t>(position)];
}

bool AdsLeftToday() {
    const auto& profile = QEL::Firebase::Prefs::data;
    const auto& config = FbRemoteConfig::boostersConfig;
    // The comparison is strict: with a limit of 5, 4 watched gives true and 5 gives false.
    return profile && config && profile->boostersAdsWatched < config->daily_booster_ad_limit;
}

}  // namespace booster_stock
