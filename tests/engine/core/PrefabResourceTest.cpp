// Templates among the resources: found by path, replaced in place, and withdrawn.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineTest.h"

namespace {

class PrefabResources : public testing_support::EngineTest {};

TEST_F(PrefabResources, AWithdrawnPathHoldsNothingAndATemplateFoundBeforeStillBuilds) {
    // Captured by reference and raised by the builder, so it counts real builds; registering and
    // finding must leave it at 0.
    int built = 0;
    engine::RegisterPrefabResource("Tests/Withdrawn",
                                   engine::Prefab{"Withdrawn", [&](engine::GameObject&) { ++built; }});
    const engine::Prefab* found = engine::FindPrefabResource("Tests/Withdrawn");
    ASSERT_NE(found, nullptr);
    engine::WithdrawPrefabResource("Tests/Withdrawn");
    EXPECT_EQ(engine::FindPrefabResource("Tests/Withdrawn"), nullptr);
    // Withdrawing a path twice, or one that was never registered, is accepted and does nothing.
    engine::WithdrawPrefabResource("Tests/Withdrawn");
    engine::WithdrawPrefabResource("Tests/NeverThere");
    // The pointer was obtained before the withdrawal, so a withdrawn template has to stay valid
    // for those who already hold it.
    engine::GameObject& copy = engine::Instantiate(*found);
    EXPECT_EQ(copy.name(), "Withdrawn(Clone)");
    EXPECT_EQ(built, 1);
    // The null builder is never called, because only the name is read.
    engine::RegisterPrefabResource("Tests/Withdrawn", engine::Prefab{"Again", nullptr});
    ASSERT_NE(engine::FindPrefabResource("Tests/Withdrawn"), nullptr);
    EXPECT_EQ(engine::FindPrefabResource("Tests/Withdrawn")->name, "Again");
}

}  // namespace
