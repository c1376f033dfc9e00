#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/data/tables/ContentDataSO.h"

struct Currency;

// A row of the shop catalogue.
struct Iap {
    int id{};
    int groupId{};  // 0 hard-currency packs, 2 jump-event attempts
    float softAmount{};
    int hardAmount{};
    int costHard{};     // price in hard currency; 0 or less: bought with real money
    std::string price;  // dollars, as text
    int items{};
    std::string iapId;     // the backend's id of the row
    std::string bundleId;  // the store's product id; empty when the store does not sell it
    std::string iapTitle;
    std::string iapDesc;

    bool IsRealMoneyPurchase() const { return costHard <= 0; }
};

// What the purchase flow needs from the screens, the analytics and the backend client,
// which live above this layer. Each installs its part when it starts; until then a call
// does nothing (the exchange call fails at once). Cleared whenever an engine starts or stops.
struct IapPurchaseServices {
    using OnSuccess = std::function<void(const Currency&)>;
    using OnFail = std::function<void(const std::string&)>;

    static std::function<void()> showLoadingWheel;
    static std::function<void()> hideLoadingWheel;
    // An analytics event to every sink.
    static std::function<void(const std::string& eventName)> logEvent;
    // A purchase analytics event, with the row's iapId, to every sink.
    static std::function<void(const std::string& eventName, const std::string& iapId)> logIapEvent;
    // The backend exchange of hard currency for the row with that iapId.
    static std::function<void(const std::string& iapId, OnSuccess onSuccess, OnFail onFail)> purchaseWithHard;

    static void Reset();
};

// The shop catalogue (resource "Data/IapData") and the state of the purchase in progress.
// Held by std::shared_ptr (Content does), so that a pending purchase can hold it weakly.
class IapData : public ContentDataSO, public std::enable_shared_from_this<IapData> {
public:
    std::vector<Iap> iaps;
    bool purchaseWithHard{};
    int purchaseId{};
    std::optional<Iap> currentIap;

    // Rows of 12 cells: id, groupId, softAmount, hardAmount, costHard, price, items, a cell
    // that is not read, iapId, bundleId, iapTitle, iapDesc. Numbers are read strictly: a row
    // whose number cells are not numbers, or that stops before its first seven cells, is
    // left out with a logged error. Missing trailing text cells read as empty.
    void Init(const std::vector<std::string>& contentLines) override;

    const std::vector<Iap>& GetIaps() const { return iaps; }
    std::vector<Iap> GetStoreIaps() const;
    // Null when no row has that id.
    const Iap* GetIap(std::string_view bundleId) const;
    const Iap* GetIapByIapId(std::string_view iapId) const;
    bool IsIapFound(std::string_view bundleId) const { return GetIap(bundleId) != nullptr; }
    // The row's price, without and with "$"; empty for a bundle that no row has.
    std::string GetPriceInDollarsRaw(std::string_view bundleId) const;
    std::string GetPriceInDollars(std::string_view bundleId) const;

    // Exchanges hard currency for the row with that iapId. An id that no row has starts
    // nothing (logged).
    void PurchaseWithHard(const std::string& iapId);
    // The completion of a purchase (the new balances are already applied).
    void OnPurchaseSuccess(const Currency& currency);
    void OnPurchaseFail(const std::string& message);
};
