#pragma once

#include "engine/core/Behaviour.h"
#include "game/core/data/tables/PurchaseEvents.h"
#include "sdk/ads/MediationTypes.h"

// The attribution reports: the revenue of each ad impression and each completed store
// purchase. Also a component, which sets the reporting up when it starts.
class SingularManager : public engine::Behaviour {
public:
    static constexpr const char* LogTag = "[SingularManager] ";

    // Once a run, whoever calls it: subscribes SendIAPEvent to the store's purchase event.
    static void Init();
    static bool initialized();

    // One ad-revenue report: platform "IronSource", currency "USD", the impression's revenue
    // (0 when it carries none) and six of its details.
    static void SendAdImpressionEvent(const sdk::ads::ImpressionData& impressionData);
    // One purchase report of the product, with no extra attributes and not restored.
    static void SendIAPEvent(const StoreProduct& product);

    void Start() override;
};
