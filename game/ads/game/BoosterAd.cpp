/*
 * Claims a booster from the backend once a video is rewarded, keeping the loading wheel up from
 * the request until the answer, whether success or failure.
 */
#include "game/ads/game/BoosterAd.h"

#include "engine/format/NumberFormat.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/Records.h"
#include "game/duel/boosters/BoosterStock.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/services/analytics/Events.h"

bool BoosterAd::InteractableCondition() const { return booster_stock::AdsLeftToday(); }

void BoosterAd::OnReceivedReward(const std::string&) {
    LoadingWheel::ShowInstance();
    QEL::Firebase::Core::FbFunctions::WatchFreeBoosterAd(
        [](const BoosterAdReturnData& data) {
            // The logged number is one above the booster's id: id 0 gives "booster_ad_watch_1".
            Events::Log(kWatchEventPrefix + engine::NumberFormat::ToString(data.boosterId + 1), LogTo::All);
            LoadingWheel::HideInstance();
        },
        [](const std::string&) { LoadingWheel::HideInstance(); });
}
