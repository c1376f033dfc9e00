/*
 * Checks shop prices and purchase calls while no store is connected: a price is looked up by store
 * product id in the shipped tables, and neither initialising nor clicking makes the store ready.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/menus/shop/IapManager.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

// No store on this machine: every price comes from the shipped tables.
struct PriceCase {
    const char* name;
    std::string productId;
    // Compared as exact text. Table prices carry a dollar sign after the number, the answer for an
    // unknown id has none.
    std::string price;
};
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

// Only the store form of an id matches: com.kordavin.hard80 gives 0.99$, while hard_80 falls
// through to 99.9.
const PriceCase kPrices[] = {
    {"a gem pack of the catalogue", "com.kordavin.hard80", "0.99$"},
    {"the one attempt pack", "com.kordavin.jumps1", "0.99$"},
    {"the five attempt pack", "com.kordavin.jumps5", "3.99$"},
    {"a special pack", "com.kordavin.pack.comeback", "1.99$"},
    {"a product neither table sells", "com.kordavin.unknown", "99.9"},
    {"an empty id names none of the rows the store does not sell", "", "99.9"},
    {"a backend id is no store id", "hard_80", "99.9"},
};

class IapPriceTest : public testing_support::EngineTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(IapPriceTest, BeforeTheStoreIsReadyThePriceIsTheTablesDollarPrice) {
    EXPECT_FALSE(IapManager::IsInitialized());
    EXPECT_EQ(IapManager::GetIapPrice(GetParam().productId), GetParam().price);
}

// The row names contain spaces, which GoogleTest does not accept in test names, so they go through
// CaseName.
INSTANTIATE_TEST_SUITE_P(Table, IapPriceTest, ::testing::ValuesIn(kPrices), testing_support::CaseName{});

class IapManagerTest : public testing_support::EngineTest {};

TEST_F(IapManagerTest, AClickStartsNothingAndTheStoreNeverSaysItIsReady) {
    int ready = 0;
    // Subscribed before Initialize, so a ready signal sent during that call would be counted as
    // well.
    auto subscription = IapManager::OnIapsInitialized().Subscribe([&] { ++ready; });
    IapManager::Initialize("");
    IapManager::OnPurchaseClicked("com.kordavin.jumps1");
    Step(3);
    EXPECT_FALSE(IapManager::IsInitialized());
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(IapManager::GetIapPrice("com.kordavin.jumps1"), "0.99$") << "still the table's price";
}

}  // namespace
