/*
 * Sends ad revenue and completed purchases to the attribution SDK, each as a report filled field
 * by field. Init starts the SDK and then subscribes to the purchase event, so purchases flow to
 * SendIAPEvent without further calls, while ad impressions have to be handed in. The flag and the
 * subscription are shared by all callers and components, and the static reset clears both, after
 * which Init can run again.
 */
#include "game/services/analytics/SingularManager.h"

#include "engine/core/StaticReset.h"
#include "sdk/attribution/Attribution.h"

namespace {
bool singularInitialized = false;
// Kept at file level so that it outlives Init and does not depend on the component whose Start
// made it.
engine::Subscription purchaseSubscription;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    singularInitialized = false;
    purchaseSubscription = {};
});
}  // namespace

void SingularManager::Init() {
    if (singularInitialized) return;
    // Set before the SDK is called, so a repeated call ends at the check above. A second
    // subscription would report each purchase twice.
    singularInitialized = true;
    sdk::attribution::Attribution::Instance().Initialize();
    purchaseSubscription = PurchaseEvents::OnPurchaseSucceededEvent().Subscribe(
        [](const StoreProduct& product) { SendIAPEvent(product); });
}

bool SingularManager::initialized() { return singularInitialized; }

void SingularManager::SendAdImpressionEvent(const sdk::ads::ImpressionData& impressionData) {
    sdk::attribution::AdRevenue revenue;
    revenue.adPlatform = "IronSource";
    revenue.currency = "USD";
    revenue.revenue = impressionData.revenue.value_or(0.0);
    revenue.adUnitId = impressionData.instanceId;
    revenue.adUnitName = impressionData.instanceName;
    revenue.impressionId = impressionData.auctionId;
    revenue.networkName = impressionData.adNetwork;
    revenue.placementName = impressionData.placement;
    revenue.adType = impressionData.adUnit;
    sdk::attribution::Attribution::Instance().ReportAdRevenue(std::move(revenue));
}

void SingularManager::SendIAPEvent(const StoreProduct& product) {
    sdk::attribution::PurchasedProduct purchased;
    purchased.productId = product.definitionId;
    purchased.storeSpecificId = product.storeSpecificId;
    purchased.transactionId = product.transactionId;
    purchased.receipt = product.receipt;
    purchased.price = product.localizedPrice;
    purchased.currency = product.isoCurrencyCode;
    sdk::attribution::Attribution::Instance().ReportPurchase(std::move(purchased), {}, false);
}

void SingularManager::Start() { Init(); }
