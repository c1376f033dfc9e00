/*
 * Takes ad-revenue and purchase reports, writes each one to the analytics log and keeps it in a
 * list in memory. Both report methods follow the same path: build the log parameters, write them,
 * then append the report under the object's mutex. Initialize only sets a flag that callers can
 * read, and reports are taken whether or not it is set. The single object is made on first use and
 * dropped by the static reset, under a separate mutex.
 */
#include "sdk/attribution/Attribution.h"

#include <memory>

#include "engine/analytics/AnalyticsLog.h"
#include "engine/core/StaticReset.h"

namespace sdk::attribution {

namespace {
std::mutex instanceMutex;
std::unique_ptr<Attribution> instance;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    std::lock_guard lock(instanceMutex);
    instance.reset();
});

void WriteToLog(const AdRevenue& r) {
    const engine::AnalyticsParameter parameters[] = {
        {"ad_platform", r.adPlatform},   {"currency", r.currency},
        {"revenue", r.revenue},          {"ad_unit_id", r.adUnitId},
        {"ad_unit_name", r.adUnitName},  {"impression_id", r.impressionId},
        {"network_name", r.networkName}, {"placement_name", r.placementName},
        {"ad_type", r.adType},
    };
    engine::AnalyticsLog::Write(Attribution::kSinkName, "ad_revenue", parameters);
}

void WriteToLog(const Report& r) {
    // The receipt is kept in the stored report but not logged. Two extra attributes give eight
    // parameters, the six fixed ones first.
    std::vector<engine::AnalyticsParameter> parameters = {
        {"product_id", r.product.productId},
        {"store_specific_id", r.product.storeSpecificId},
        {"transaction_id", r.product.transactionId},
        {"price", r.product.price},
        {"currency", r.product.currency},
        {"restored", std::int64_t{r.restored ? 1 : 0}},
    };
    for (const auto& [name, value] : r.attributes) parameters.emplace_back(name, value);
    engine::AnalyticsLog::Write(Attribution::kSinkName, "iap_purchase", parameters);
}
}  // namespace

Attribution& Attribution::Instance() {
    std::lock_guard lock(instanceMutex);
    // After a reset the next call makes a new object, so a reference from before it must not be
    // used.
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

void Attribution::ReportAdRevenue(AdRevenue revenue) {
    // Logged before the move, which would leave the strings in `revenue` with unspecified
    // contents.
    WriteToLog(revenue);
    std::lock_guard lock(mutex_);
    Report report;
    report.kind = Report::Kind::AdRevenue;
    report.adRevenue = std::move(revenue);
    reports_.push_back(std::move(report));
}

void Attribution::ReportPurchase(PurchasedProduct product,
                                 std::vector<std::pair<std::string, std::string>> attributes, bool restored) {
    Report report;
    report.kind = Report::Kind::Purchase;
    report.product = std::move(product);
    report.attributes = std::move(attributes);
    report.restored = restored;
    WriteToLog(report);
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
}

std::vector<Report> Attribution::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

}  // namespace sdk::attribution
