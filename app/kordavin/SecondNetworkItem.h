#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/kordavin/AdHostRun.h"
#include "app/kordavin/RunnerQueue.h"
#include "engine/core/Event.h"

// `--ads second`: the configuration host serves the shipped ad rules with the second ad
// network as the mediation switch, so the ad library makes that network's module. The item
// prints the module and its hub bindings, then what the module tells the network (metadata,
// the integration check, the start, pauses) for the rest of the run. The network's user
// watches each ad to its end (`--ad-user skip`: closes it early). Once the first scene is up
// and slot 1's rewarded video is loaded, the player asks for it as a rewarded button would;
// done once it has closed or failed to play.
class SecondNetworkItem final : public RunnerItem {
public:
    static constexpr const char* kOption = "--ads second";

    const char* option() const override { return kOption; }
    void Begin(RunnerContext& context, bool first) override;
    bool Advance(RunnerContext& context) override;
    std::string Pending(const RunnerContext& context) const override;

private:
    bool moduleSaid_ = false;
    bool asked_ = false;
    bool ended_ = false;
    std::string failed_;
    engine::SubscriptionBag subscriptions_;
};

// The value of `--ads`: "mock" or "second".
std::unique_ptr<RunnerItem> MakeAdsItem(std::string_view value, std::string& reason);

// With `--ads second`, the host serves the second network's configuration in place of the
// shipped one, unless `--ad-config FILE` gives another.
void ServeSecondNetworkRules(const AdHostRun& host, const AdHostOptions& options);
