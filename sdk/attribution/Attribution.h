#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace sdk::attribution {

// One report sent to the attribution service.
struct Report {
    enum class Kind { AdRevenue, Purchase };
    Kind kind = Kind::AdRevenue;
    // The ad network (ad revenue) or the product id (purchase).
    std::string source;
    std::string currency;
    double amount = 0.0;
};

// The attribution SDK: it is started once and then takes ad-revenue and purchase
// reports. The stand-in keeps what it was told, for tests.
class Attribution {
public:
    // The instance of this run (reset with every engine).
    static Attribution& Instance();

    void Initialize();
    bool initialized() const;
    void ReportAdRevenue(std::string network, std::string currency, double amount);
    void ReportPurchase(std::string productId, std::string currency, double amount);
    std::vector<Report> reports() const;

private:
    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::vector<Report> reports_;
};

}  // namespace sdk::attribution
