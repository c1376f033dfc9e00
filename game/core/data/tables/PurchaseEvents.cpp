/*
 * Holds the one store-purchase event as a function-local static, built on first use, and registers
 * a reset that clears it.
 */
#include "game/core/data/tables/PurchaseEvents.h"

#include "engine/core/StaticReset.h"

namespace {
engine::Event<const StoreProduct&>& SucceededEvent() {
    static engine::Event<const StoreProduct&> event;
    return event;
}

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { SucceededEvent().Clear(); });
}  // namespace

engine::Event<const StoreProduct&>& PurchaseEvents::OnPurchaseSucceededEvent() { return SucceededEvent(); }
