/*
 * Checks where a new crate comes to rest when two shelf slots share a place. The fixture links
 * slots 0 and 1 as each other's neighbour, each case sets up the crate in slot 1, and AddCrate
 * then fills slot 0. A further test covers a slot index outside the shelf and a neighbour that has
 * been destroyed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/menus/lootbox/CratesDropController.h"
#include "game/menus/lootbox/LootboxCrate.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

struct DropCase {
    std::string name;
    // Whether slot 1 is occupied; its position counts only if it is.
    bool partnerHoldsACrate;
    CratePosition partnerPosition;
    // When false, slot 0's neighbour handle is cleared, though slot 1 still holds its crate.
    bool hasPartner;
    CratePosition lands;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class CratesDropControllerTest : public testing_support::EngineTest,
                                 public ::testing::WithParamInterface<DropCase> {
protected:
    // Slots 0 and 1 share a place on the shelf.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Engine::ConstructionScope scope(engine());
        drop = engine::GameObject::Create("Crates").AddComponent<CratesDropController>();
        for (int i = 0; i < 2; ++i) {
            crates[i] = engine::GameObject::Create("Crate" + std::to_string(i)).AddComponent<LootboxCrate>();
            crates[i]->lootboxIndex = i;
            drop->crates.push_back(engine::Handle<LootboxCrate>(crates[i]));
        }
        // The link is set in both directions by hand, after both crates exist. AddCrate(0, ...)
        // looks at slot 0's handle to find slot 1.
        crates[0]->nearLootboxCrate = engine::Handle<LootboxCrate>(crates[1]);
        crates[1]->nearLootboxCrate = engine::Handle<LootboxCrate>(crates[0]);
    }
    CratesDropController* drop = nullptr;
    LootboxCrate* crates[2] = {nullptr, nullptr};
};

// The new crate goes on top only if the neighbour exists, is active and is at Bottom. If the
// neighbour is itself at Top, the floor below it is free and the new crate lands there.
TEST_P(CratesDropControllerTest, ANewCrateLandsOnItsPartnerOnlyWhenThePartnerStandsOnTheFloor) {
    const DropCase& c = GetParam();
    // Slot 1 has to be in its final state before AddCrate, which decides the position during the
    // call.
    crates[1]->SetIsActive(c.partnerHoldsACrate);
    crates[1]->cratePosition = c.partnerPosition;
    if (!c.hasPartner) crates[0]->nearLootboxCrate.Reset();
    drop->AddCrate(0, false);
    EXPECT_TRUE(crates[0]->IsActive());
    EXPECT_EQ(crates[0]->cratePosition, c.lands);
    EXPECT_EQ(crates[1]->cratePosition, c.partnerPosition) << "the partner stays where it is";
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, CratesDropControllerTest,
    ::testing::Values(
        DropCase{"an empty partner slot", false, CratePosition::Bottom, true, CratePosition::Bottom},
        DropCase{"a partner crate on the floor", true, CratePosition::Bottom, true, CratePosition::Top},
        DropCase{"a partner crate on top", true, CratePosition::Top, true, CratePosition::Bottom},
        DropCase{"a slot without a partner", true, CratePosition::Bottom, false, CratePosition::Bottom}),
    testing_support::CaseName{});

// This test shares the parameterised fixture but has no parameter of its own, so SetUp must not
// call GetParam.
TEST_F(CratesDropControllerTest, ASlotTheShelfDoesNotHoldIsLoggedAndLeftAlone) {
    engine::LogCapture log;
    // The shelf holds slots 0 and 1 only, so 5 is out of range and must change neither crate.
    drop->AddCrate(5, true);
    EXPECT_FALSE(crates[0]->IsActive());
    EXPECT_FALSE(crates[1]->IsActive());
    EXPECT_TRUE(log.Contains("no crate slot 5"));
    // Leaves slot 0 with a handle to a destroyed crate, which has to count as no neighbour.
    // crates[1] must not be used from here on.
    engine::DestroyImmediate(&crates[1]->gameObject());
    drop->AddCrate(0, true);
    EXPECT_EQ(crates[0]->cratePosition, CratePosition::Bottom) << "a partner that has gone holds nothing";
}

}  // namespace
