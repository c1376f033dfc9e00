#include "sdk/attribution/Attribution.h"

#include <memory>

#include "engine/core/StaticReset.h"

namespace sdk::attribution {

namespace {
std::mutex instanceMutex;
std::unique_ptr<Attribution> instance;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    std::lock_guard lock(instanceMutex);
    instance.reset();
});
}  // namespace

Attribution& Attribution::Instance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = std::make_unique<Attribution>();
    return *instance;
}

void Attribution::Initialize() {
    std::lock_guard lock(mutex_);
    initialized_ = true;
}

bool Attribution::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void Attribution::ReportAdRevenue(std::string network, std::string currency, double amount) {
    std::lock_guard lock(mutex_);
    reports_.push_back({Report::Kind::AdRevenue, std::move(network), std::move(currency), amount});
}

void Attribution::ReportPurchase(std::string productId, std::string currency, double amount) {
    std::lock_guard lock(mutex_);
    reports_.push_back({Report::Kind::Purchase, std::move(productId), std::move(currency), amount});
}

std::vector<Report> Attribution::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

}  // namespace sdk::attribution
