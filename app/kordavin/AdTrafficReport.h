#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

// `--ad-fill all|none`: whether the stand-in network fills the runner's ad requests.
struct AdFillOption {
    bool fills = true;
    bool given = false;
};
// One command-line option if it is this one: 0 when it is not, 1 when taken, -1 with `reason`.
int ParseAdFillOption(int argc, char** argv, int& i, AdFillOption& option, std::string& reason);
const char* AdFillUsage();

// Prints the ad traffic of a run as it happens: each request and show the network is asked
// for, and each load, failure, close and reward the game's ad manager hears, with the retry
// it arranged. The network's user watches every ad to the end.
class AdTrafficReport {
public:
    // For the running engine; without `say` the network is set up and nothing is printed.
    void Start(const AdFillOption& fill, std::function<void(const std::string&)> say);

private:
    std::function<void(const std::string&)> say_;
    engine::SubscriptionBag subscriptions_;
};
