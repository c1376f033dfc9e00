#pragma once

#include <string>

#include "engine/core/Event.h"

// A store product as the app store reports a completed purchase of it.
struct StoreProduct {
    // The product's id in the game (a catalogue row's bundleId or a pack's) and in the store.
    std::string definitionId;
    std::string storeSpecificId;
    std::string transactionId;
    std::string receipt;
    // The price paid, in the store's currency (ISO code).
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;
};

// The purchase events of the store bridge (IapManager), declared here so that the services
// below the screens can listen: a completed store purchase, with its product. Cleared with
// every engine. Main thread.
class PurchaseEvents {
public:
    PurchaseEvents() = delete;
    static engine::Event<const StoreProduct&>& OnPurchaseSucceededEvent();
};
