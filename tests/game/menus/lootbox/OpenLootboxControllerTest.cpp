/*
 * Checks the life of the crate reveal screen: Show stores the reward, the bonus flag and a closing
 * action, and Hide runs that action at most once. It also checks that the static instance follows
 * the component's object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/menus/lootbox/OpenLootboxController.h"
#include "tests/game/menus/framework/MenuTestSupport.h"

namespace {

class OpenLootbox : public menus_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        built = Make<OpenLootboxController>("OpenLootbox");
    }
    // The downcast holds because SetUp builds the menu with Make<OpenLootboxController>.
    OpenLootboxController& reveal() { return static_cast<OpenLootboxController&>(*built.menu); }
    menus_test::BuiltMenu built;
};

TEST_F(OpenLootbox, ShowHoldsTheCrateAndClosingRunsTheActionOnce) {
    ASSERT_EQ(OpenLootboxController::instance(), &reveal());
    int closed = 0;
    LootboxReward reward;
    reward.box_name = "box_gold";
    reward.soft = 250;
    // The action captures the local counter by reference, so the counter has to outlive the last
    // Hide.
    reveal().Show(
        reward, [&] { ++closed; }, false);
    EXPECT_TRUE(reveal().isActive());
    EXPECT_EQ(reveal().reward.box_name, "box_gold");
    EXPECT_FALSE(reveal().showDivisionBonus);
    EXPECT_EQ(closed, 0);

    reveal().Hide();
    EXPECT_EQ(closed, 1);
    // The action is spent after the first Hide, so the count stays at 1.
    reveal().Hide();
    EXPECT_EQ(closed, 1);
}

// The first Hide has no stored action and the second has an empty one; calling either would fail.
// The last Show proves that a real action still runs afterwards.
TEST_F(OpenLootbox, AnEmptyActionAndAHideBeforeAnyShowDoNothing) {
    int closed = 0;
    reveal().Hide();
    reveal().Show(LootboxReward{}, nullptr, true);
    EXPECT_TRUE(reveal().showDivisionBonus);
    reveal().Hide();
    reveal().Show(
        LootboxReward{}, [&] { ++closed; }, false);
    reveal().Hide();
    EXPECT_EQ(closed, 1);
}

TEST_F(OpenLootbox, TheInstanceGoesWithItsObject) {
    // reveal() refers to a destroyed object after this, so only the static accessor is used.
    engine::DestroyImmediate(&reveal().gameObject());
    EXPECT_EQ(OpenLootboxController::instance(), nullptr);
}

}  // namespace
