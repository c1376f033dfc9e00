/*
 * Keeps the purchase catalogue read from sheet rows, answers lookups in it, and runs purchases
 * paid with hard currency. A purchase finds its row, records the id and the kind of payment in
 * members, shows the loading wheel and calls a backend hook. The reply returns through
 * OnPurchaseSuccess or OnPurchaseFail, which read those members and hide the wheel. The hooks are
 * static functions installed from outside and cleared by the static reset.
 */
#include "game/core/data/tables/IapData.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/tables/TableText.h"

std::function<void()> IapPurchaseServices::showLoadingWheel;
std::function<void()> IapPurchaseServices::hideLoadingWheel;
std::function<void(const std::string&)> IapPurchaseServices::logEvent;
std::function<void(const std::string&, const std::string&)> IapPurchaseServices::logIapEvent;
std::function<void(const std::string&, IapPurchaseServices::OnSuccess, IapPurchaseServices::OnFail)>
    IapPurchaseServices::purchaseWithHard;

// Assigning empty functions also destroys whatever the hooks had captured, so nothing from one
// engine run is called in the next.
void IapPurchaseServices::Reset() {
    showLoadingWheel = {};
    hideLoadingWheel = {};
    logEvent = {};
    logIapEvent = {};
    purchaseWithHard = {};
}

namespace {

const bool registered = engine::RegisterStaticReset([] { IapPurchaseServices::Reset(); });

// A row needs cells 0 to 6, which hold the numbers and the price. The text cells from 8 on may be
// missing.
constexpr std::size_t kFirstTextColumns = 7;

// Lets a hook stay unset: calling an empty std::function would throw.
void Call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

void IapData::Init(const std::vector<std::string>& contentLines) {
    (void)registered;
    iaps.clear();
    int lineNumber = 0;
    for (const std::string& line : contentLines) {
        // Counted before any check, so the number in a warning is the row's 1-based place in the
        // sheet, rejected rows included.
        ++lineNumber;
        const auto cells = table_text::SplitCells(line);
        auto reject = [&](const char* why) {
            engine::Debug::LogWarning("[IapData] row " + std::to_string(lineNumber) + " left out: " + why);
        };
        if (cells.size() < kFirstTextColumns) {
            reject("too few cells");
            continue;
        }
        const auto id = table_text::ParseInt(cells[0]);
        const auto groupId = table_text::ParseInt(cells[1]);
        const auto softAmount = table_text::ParseFloat(cells[2]);
        const auto hardAmount = table_text::ParseInt(cells[3]);
        const auto costHard = table_text::ParseInt(cells[4]);
        const auto items = table_text::ParseInt(cells[6]);
        // One bad number drops the whole row, so no entry reaches the catalogue with a made-up
        // zero for an amount or a cost.
        if (!id || !groupId || !softAmount || !hardAmount || !costHard || !items) {
            reject("a number cell is not a number");
            continue;
        }
        // Guards the optional columns: a row of nine cells has an iapId from column 8, while its
        // bundleId, title and description become empty strings.
        auto textCell = [&](std::size_t column) {
            return column < cells.size() ? std::string(cells[column]) : std::string();
        };
        Iap row;
        row.id = *id;
        row.groupId = *groupId;
        row.softAmount = *softAmount;
        row.hardAmount = *hardAmount;
        row.costHard = *costHard;
        row.price = std::string(cells[5]);
        row.items = *items;
        row.iapId = textCell(8);
        row.bundleId = textCell(9);
        row.iapTitle = textCell(10);
        row.iapDesc = textCell(11);
        iaps.push_back(std::move(row));
    }
}

// Returns copies, so the result stays usable after the table is rebuilt. Rows without a bundle id
// are left out.
std::vector<Iap> IapData::GetStoreIaps() const {
    std::vector<Iap> out;
    for (const Iap& i : iaps)
        if (!i.bundleId.empty()) out.push_back(i);
    return out;
}

// The first match wins. The pointer refers into iaps, so a later Init invalidates it; the same
// goes for GetIapByIapId.
const Iap* IapData::GetIap(std::string_view bundleId) const {
    for (const Iap& i : iaps)
        if (i.bundleId == bundleId) return &i;
    return nullptr;
}

const Iap* IapData::GetIapByIapId(std::string_view iapId) const {
    for (const Iap& i : iaps)
        if (i.iapId == iapId) return &i;
    return nullptr;
}

std::string IapData::GetPriceInDollarsRaw(std::string_view bundleId) const {
    const Iap* row = GetIap(bundleId);
    return row ? row->price : std::string();
}

// The price is kept as the sheet's text, so "4.99" becomes "4.99$" with no rounding. An unknown
// bundle gives an empty string, not a lone "$".
std::string IapData::GetPriceInDollars(std::string_view bundleId) const {
    const Iap* row = GetIap(bundleId);
    return row ? row->price + "$" : std::string();
}

void IapData::PurchaseWithHard(const std::string& iapId) {
    const Iap* row = GetIapByIapId(iapId);
    // An unknown id leaves before the wheel is shown or any member changes, so there is nothing to
    // undo.
    if (row == nullptr) {
        engine::Debug::LogWarning("[IapData] no catalogue row has the iapId " + iapId);
        return;
    }
    // Both members must be set before the backend is called, because the completion handlers read
    // them to choose the branch and name the event. They describe a single purchase, the latest
    // one started.
    purchaseId = row->id;
    purchaseWithHard = true;
    Call(IapPurchaseServices::showLoadingWheel);

    if (!IapPurchaseServices::purchaseWithHard) {
        // Going through the failure handler hides the wheel that was just shown.
        OnPurchaseFail("no backend");
        return;
    }
    // The reply comes frames later; by then the table may have been dropped (a new engine,
    // a reload), so the completion holds it weakly.
    std::weak_ptr<IapData> self = weak_from_this();
    IapPurchaseServices::purchaseWithHard(
        iapId,
        [self](const Currency& c) {
            if (auto table = self.lock()) table->OnPurchaseSuccess(c);
        },
        [self](const std::string& message) {
            if (auto table = self.lock()) table->OnPurchaseFail(message);
        });
}

void IapData::OnPurchaseSuccess(const Currency& /*currency*/) {
    // The flag separates the two kinds of purchase. A hard-currency exchange only logs its event:
    // id 12 gives "exchange_soft_12". The other branch also updates the stored purchase count and
    // the profile.
    if (purchaseWithHard) {
        if (IapPurchaseServices::logEvent)
            IapPurchaseServices::logEvent("exchange_soft_" + std::to_string(purchaseId));
    } else {
        using QEL::Firebase::Prefs;
        Prefs::Set(PrefKeys::IapCount.name,
                   Prefs::Get(PrefKeys::IapCount.name, PrefKeys::IapCount.defaultValue) + 1);
        // Set for every purchase in this branch, whatever its group and even without a currentIap.
        Prefs::WithData([](PrefsData& profile) { profile.noAds = true; });
        // Only groups 0 and 2 have an event name here. Group 2 with purchaseId 7 logs
        // "iap_jumps_7", and other groups log nothing.
        if (currentIap && (currentIap->groupId == 0 || currentIap->groupId == 2)) {
            const std::string name =
                (currentIap->groupId == 0 ? "iap_hard_" : "iap_jumps_") + std::to_string(purchaseId);
            if (IapPurchaseServices::logIapEvent) IapPurchaseServices::logIapEvent(name, currentIap->iapId);
        }
    }
    Call(IapPurchaseServices::hideLoadingWheel);
}

void IapData::OnPurchaseFail(const std::string& /*message*/) { Call(IapPurchaseServices::hideLoadingWheel); }
