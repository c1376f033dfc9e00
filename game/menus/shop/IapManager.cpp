#include "game/menus/shop/IapManager.h"

#include "engine/core/StaticReset.h"

namespace {
int iapInitializeCalls = 0;
bool iapStarted = false;
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    iapInitializeCalls = 0;
    iapStarted = false;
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
