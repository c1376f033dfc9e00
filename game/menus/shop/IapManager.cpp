#include "game/menus/shop/IapManager.h"

#include "engine/core/StaticReset.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/IapData.h"
#include "game/core/data/tables/SpecialPacksData.h"

namespace {
int iapInitializeCalls = 0;
bool iapStarted = false;
engine::Event<>& IapsInitialized() {
    static engine::Event<> event;
    return event;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    iapInitializeCalls = 0;
    iapStarted = false;
    IapsInitialized().Clear();
});
}  // namespace

void IapManager::Initialize(const std::string& /*iapIdToBuyAfter*/) {
    ++iapInitializeCalls;
    iapStarted = true;
}

int IapManager::initializeCalls() { return iapInitializeCalls; }
bool IapManager::started() { return iapStarted; }

void IapManager::OnPurchaseCompleted(const StoreProduct& product) {
    OnPurchaseSucceededEvent().Raise(product);
}

engine::Event<>& IapManager::OnIapsInitialized() { return IapsInitialized(); }

bool IapManager::IsInitialized() { return false; }

void IapManager::OnPurchaseClicked(const std::string& /*productId*/) {
    // A click before the store is ready is dropped, and no store becomes ready here yet.
}

std::string IapManager::GetIapPrice(const std::string& productId) {
    // Rows the store does not sell have an empty store id; an empty id names none of them.
    if (productId.empty()) return kUnknownPrice;
    if (auto catalogue = Content::iapsData(); catalogue && catalogue->IsIapFound(productId))
        return catalogue->GetPriceInDollars(productId);
    if (auto packs = Content::specialPacksData()) {
        for (const SpecialPack& pack : packs->specialPacks)
            if (pack.bundleId == productId) return pack.price + "$";
    }
    return kUnknownPrice;
}
