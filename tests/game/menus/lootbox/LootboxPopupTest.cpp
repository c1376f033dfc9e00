/*
 * Checks that the lootbox popup works on its own copy of a crate's data. The shipped difficulties
 * are loaded into the static remote configuration, a crate from there is shown through UiManager,
 * and the copies are then changed to see whether one affects another. The last test makes the same
 * call without a registry, then without a popup in it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/lootbox/LootboxPopup.h"
#include "tests/support/EngineTest.h"

namespace {

class LootboxPopupTest : public testing_support::EngineTest {
protected:
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test runs on
    // missing difficulties or a null popup.
    void SetUp() override {
        EngineTest::SetUp();
        // The shipped difficulties, as remote configuration holds them on a first run.
        auto shipped = engine::Resources::LoadText("RemoteDefaults/event_longest_jump_difficulties");
        ASSERT_TRUE(shipped);
        auto difficulties = engine::JsonUtility::FromJson<LongestJumpDifficultiesConfig>(*shipped);
        ASSERT_TRUE(difficulties);
        // The configuration is static, so each SetUp puts a fresh parse in place of what an
        // earlier test left.
        FbRemoteConfig::longestJumpDifficultiesConfig = difficulties.take();
        engine::Engine::ConstructionScope scope(engine());
        popup = engine::ui::CreateCanvas("LootboxPopup").gameObject().AddComponent<LootboxPopup>();
    }
    // Called by the tests rather than by SetUp, so that the missing registry can be tested too.
    // With withPopup false the registry's popup handle stays empty.
    void MakeRegistry(bool withPopup) {
        engine::Engine::ConstructionScope scope(engine());
        UiManager* registry = engine::GameObject::Create("UiManager").AddComponent<UiManager>();
        if (withPopup) registry->lootboxPopup = engine::Handle<LootboxPopup>(popup);
    }
    // The remote configuration's record of the easy difficulty's last crate.
    LootboxData& RemoteCrate() {
        auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void.
        EXPECT_FALSE(difficulties.empty());
        EXPECT_FALSE(difficulties.front().boxes.empty());
        return difficulties.front().boxes.back();
    }

    LootboxPopup* popup = nullptr;
};

TEST_F(LootboxPopupTest, APreviewShowsItsOwnCopyAndTheRemoteRecordKeepsItsTier) {
    MakeRegistry(true);
    Step();
    // A copy by value; a reference would follow any change to the record and make the comparisons
    // below always hold.
    const LootboxData before = RemoteCrate();
    // The jump event's crate label previews its crate at the player's league.
    LootboxData labelsCopy = RemoteCrate();
    labelsCopy.box_tier = before.box_tier + 3;
    UiManager::ShowLootboxPopup(labelsCopy);

    EXPECT_TRUE(popup->isActive());
    EXPECT_EQ(popup->lootboxData.box_name, before.box_name);
    EXPECT_EQ(popup->lootboxData.box_tier, before.box_tier + 3);
    EXPECT_EQ(RemoteCrate().box_tier, before.box_tier) << "the remote configuration's record is untouched";

    // Both sides are changed after the popup opened: the caller's struct must not reach the popup,
    // and a card added in the popup must not reach the configuration. The vector is the telling
    // part, as a shared list would show up there.
    labelsCopy.box_tier = 99;
    popup->lootboxData.cards_guaranteed.push_back(7);
    EXPECT_EQ(popup->lootboxData.box_tier, before.box_tier + 3) << "the popup holds a copy of its own";
    EXPECT_EQ(RemoteCrate().cards_guaranteed, before.cards_guaranteed);
}

TEST_F(LootboxPopupTest, WithoutARegistryOrItsPopupNothingShows) {
    Step();
    UiManager::ShowLootboxPopup(RemoteCrate());
    EXPECT_FALSE(popup->isActive());

    MakeRegistry(false);
    Step();
    UiManager::ShowLootboxPopup(RemoteCrate());
    EXPECT_FALSE(popup->isActive());
    // Still empty after both calls, so the data was not stored for a later showing either.
    EXPECT_TRUE(popup->lootboxData.box_name.empty());
}

}  // namespace
