#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "game/ads/mediation/PendingActions.h"
#include "sdk/ads/MobileAds.h"

namespace QEL::Ads {

// Where a banner sits on the screen; the network takes the number as it is.
enum class BannerPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

}  // namespace QEL::Ads

namespace QEL::Ads::Wrappers {

// The banner unit of the network: made once, loaded once, then shown or hidden. Its
// answers change its state on the main thread, in the module's drain.
class BannerAdWrapper : public std::enable_shared_from_this<BannerAdWrapper> {
public:
    engine::Event<const std::string&> LoadSuccessEvent;
    engine::Event<const std::string&, const std::string&> LoadFailEvent;
    // Nothing of the network reports a closed banner, so this is never raised.
    engine::Event<const std::string&> ClosedEvent;

    // Once: the banner view of the unit, `size` in whole pixels, at `pos`.
    void Create(const std::string& id, engine::Vector2 size, BannerPosition pos,
                std::shared_ptr<PendingActionQueue> pendingActionQueue);
    bool IsInitialized() const { return initialized; }
    bool IsLoading() const { return initialized && isLoading; }
    bool IsLoaded() const { return initialized && isLoaded; }
    bool IsVisible() const { return initialized && visible; }
    void SetVisibility(bool visible);
    void Load();
    const std::string& id() const { return id_; }
    const std::shared_ptr<sdk::ads::BannerView>& view() const { return placement; }

    // The network's answers, from any thread.
    void OnAdLoaded();
    void OnAdFailedToLoad(const sdk::ads::LoadAdError* error);

private:
    void LoadedStep();
    void FailedStep(const std::optional<sdk::ads::LoadAdError>& error);

    std::shared_ptr<sdk::ads::BannerView> placement;
    std::string id_;
    bool initialized = false;
    bool isLoading = false;
    bool isLoaded = false;
    bool visible = true;
    std::shared_ptr<PendingActionQueue> pendingActionQueue;
};

}  // namespace QEL::Ads::Wrappers
