/*
 * Holds one process-wide impression event, built on first use, and drops its listeners at each
 * static reset so that none carries over.
 */
#include "sdk/ads/Impression.h"

#include "engine/core/StaticReset.h"

namespace sdk::ads {

namespace {
engine::Event<const ImpressionData*>& ImpressionEvent() {
    static engine::Event<const ImpressionData*> event;
    return event;
}

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { ImpressionEvent().Clear(); });
}  // namespace

engine::Event<const ImpressionData*>& MediationImpressions::OnImpressionSuccess() {
    return ImpressionEvent();
}

}  // namespace sdk::ads
