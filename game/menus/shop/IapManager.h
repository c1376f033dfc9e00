#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/core/data/tables/PurchaseEvents.h"

// The bridge to the app store. There is no store on this machine yet: the store never
// becomes ready, so a purchase click starts nothing and the prices are the built-in tables'
// dollar prices. A completed purchase is reported to whoever listens (attribution).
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

    // Raised once the store's products are ready, so that prices can be read again.
    static engine::Event<>& OnIapsInitialized();
    // The store is ready to sell.
    static bool IsInitialized();
    // Starts the store purchase of the product when the store is ready; otherwise nothing.
    static void OnPurchaseClicked(const std::string& productId);
    // The price to show for a store product. Before the store is ready: the dollar price of
    // the catalogue row, else of the special pack, with that store id ("0.99$"); "99.9" for
    // a product neither table sells.
    static std::string GetIapPrice(const std::string& productId);
    static constexpr const char* kUnknownPrice = "99.9";
};
