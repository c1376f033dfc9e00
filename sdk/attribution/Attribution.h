#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk::attribution {

// The revenue of one ad shown, with what the ad platform tells of it.
struct AdRevenue {
    std::string adPlatform;
    std::string currency;
    double revenue = 0.0;
    std::string adUnitId;
    std::string adUnitName;
    std::string impressionId;
    std::string networkName;
    std::string placementName;
    std::string adType;

    bool operator==(const AdRevenue&) const = default;
};

// A store product bought, as the app store reports it.
struct PurchasedProduct {
    // The product's id in the app and in its store.
    std::string productId;
    std::string storeSpecificId;
    std::string transactionId;
    std::string receipt;
    // The price paid and its ISO currency code.
    double price = 0.0;
    std::string currency;

    bool operator==(const PurchasedProduct&) const = default;
};

// One report sent to the attribution service.
struct Report {
    enum class Kind { AdRevenue, Purchase };
    Kind kind = Kind::AdRevenue;
    // Kind AdRevenue.
    AdRevenue adRevenue;
    // Kind Purchase: the product, the extra attributes given with it and whether the purchase
    // was a restored one.
    PurchasedProduct product;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool restored = false;
};

// The attribution SDK: it is started once and then takes ad-revenue and purchase reports.
// The stand-in keeps what it was told, for tests, and writes each report to the analytics
// log with the sink name "attribution" (events "ad_revenue" and "iap_purchase").
class Attribution {
public:
    static constexpr std::string_view kSinkName = "attribution";

    // The instance of this run (reset with every engine).
    static Attribution& Instance();

    void Initialize();
    bool initialized() const;
    void ReportAdRevenue(AdRevenue revenue);
    void ReportPurchase(PurchasedProduct product, std::vector<std::pair<std::string, std::string>> attributes,
                        bool restored);
    std::vector<Report> reports() const;

private:
    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::vector<Report> reports_;
};

}  // namespace sdk::attribution
