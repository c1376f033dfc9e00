#include "game/services/analytics/AdImpressionTrack.h"

#include "engine/core/StaticReset.h"
#include "sdk/attribution/Attribution.h"

namespace {
engine::Subscription impressionSubscription;

engine::Event<const ImpressionData&>& ImpressionEvent() {
    static engine::Event<const ImpressionData&> event;
    return event;
}

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    impressionSubscription = {};
    ImpressionEvent().Clear();
});
}  // namespace

void AdImpressionTrack::Register() {
    impressionSubscription = ImpressionEvent().Subscribe([](const ImpressionData& data) {
        sdk::attribution::Attribution::Instance().ReportAdRevenue(data.adNetwork, "USD", data.revenue);
    });
}

bool AdImpressionTrack::registered() { return impressionSubscription.active(); }

engine::Event<const ImpressionData&>& AdImpressionTrack::OnImpressionSuccess() { return ImpressionEvent(); }
