#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/core/data/tables/PurchaseEvents.h"

// The store; for now its start, which the sign-in asks for once, and the report of a
// completed purchase.
class IapManager {
public:
    IapManager() = delete;
    // Starts the store once; later calls do nothing.
    static void Initialize(const std::string& iapIdToBuyAfter);
    static int initializeCalls();
    static bool started();

    // A purchase completed; the attribution report listens.
    static engine::Event<const StoreProduct&>& OnPurchaseSucceededEvent() {
        return PurchaseEvents::OnPurchaseSucceededEvent();
    }
    // The end of a completed store purchase: raises OnPurchaseSucceededEvent with the product.
    static void OnPurchaseCompleted(const StoreProduct& product);
};
