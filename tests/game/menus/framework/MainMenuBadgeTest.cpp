/*
 * Checks how menu badges and their rotation work together. SetState() switches a badge's object on
 * or off and has the rotation rebuild activeBadges, while SetAnim() passes through the virtual
 * override to the animator's "show" bool. The fixture builds three linked badges, and activeBadges
 * stays empty until a first SetState() asks for a count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/menus/framework/BadgeRotationController.h"
#include "game/menus/framework/MainMenuBadge.h"
#include "tests/support/EngineTest.h"

namespace {

// A badge that counts what reaches its override, as the event badges override the base.
class CountingBadge : public MainMenuBadge {
public:
    void SetAnim(bool value) override {
        // Recorded before the base call, so a value is kept even when there is no animator to
        // receive it.
        shown.push_back(value);
        MainMenuBadge::SetAnim(value);
    }
    std::vector<bool> shown;
};

class MainMenuBadgeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Engine::ConstructionScope scope(engine());
        rotation = engine::GameObject::Create("Badges").AddComponent<BadgeRotationController>();
        for (const char* name : {"OfferBadge", "JumpBadge", "OtherBadge"}) {
            engine::GameObject& holder = engine::GameObject::Create(name);
            CountingBadge* badge = holder.AddComponent<CountingBadge>();
            engine::GameObject& shown = engine::GameObject::Create(std::string(name) + "/Badge");
            // The object that is hidden is not the one holding the badge component, so the
            // component's own object stays active.
            badge->badgeGO = engine::Handle<engine::GameObject>(&shown);
            badge->animator = engine::Handle<engine::Animator>(shown.AddComponent<engine::Animator>());
            badge->Init(*rotation);
            rotation->badges.push_back(engine::Handle<MainMenuBadge>(badge));
            badges.push_back(badge);
        }
    }
    std::vector<MainMenuBadge*> Active() const {
        std::vector<MainMenuBadge*> out;
        for (const auto& badge : rotation->activeBadges) out.push_back(badge.Get());
        return out;
    }

    BadgeRotationController* rotation = nullptr;
    std::vector<CountingBadge*> badges;
};

TEST_F(MainMenuBadgeTest, SetStateShowsOrHidesTheBadgeAndTheRotationRecounts) {
    badges[0]->SetState(false);
    badges[1]->SetState(false);
    badges[2]->SetState(false);
    EXPECT_TRUE(Active().empty());
    EXPECT_FALSE(badges[1]->badgeGO->activeSelf());
    EXPECT_FALSE(badges[1]->isActive());

    // Switched on in the order 2, 1 but listed as 1, 2: the result follows the rotation's list and
    // not the calls.
    badges[2]->SetState(true);
    badges[1]->SetState(true);
    EXPECT_TRUE(badges[1]->badgeGO->activeSelf());
    EXPECT_EQ(Active(), (std::vector<MainMenuBadge*>{badges[1], badges[2]})) << "in the rotation's order";

    badges[2]->SetState(false);
    EXPECT_EQ(Active(), (std::vector<MainMenuBadge*>{badges[1]}));
}

TEST_F(MainMenuBadgeTest, ABadgeWithoutRotationOrObjectOnlyDoesWhatItCan) {
    badges[0]->controller.Reset();
    badges[0]->SetState(false);
    EXPECT_FALSE(badges[0]->isActive());
    EXPECT_EQ(Active().size(), 0u) << "the rotation was not asked: it has not counted yet";

    badges[1]->badgeGO.Reset();
    // This call brings the first count. Badge 0 is hidden and badge 1 has no object, so badge 2
    // remains, active since its creation.
    badges[1]->SetState(true);
    EXPECT_FALSE(badges[1]->isActive()) << "no object, no badge to present";
    EXPECT_EQ(Active(), (std::vector<MainMenuBadge*>{badges[2]}));
}

TEST_F(MainMenuBadgeTest, SetAnimSetsTheAnimatorsShowBoolThroughTheOverride) {
    badges[1]->SetAnim(true);
    EXPECT_TRUE(badges[1]->animator->GetBool("show"));
    badges[1]->SetAnim(false);
    EXPECT_FALSE(badges[1]->animator->GetBool("show"));
    EXPECT_EQ(badges[1]->shown, (std::vector<bool>{true, false}));

    badges[2]->animator.Reset();
    badges[2]->SetAnim(true);  // no animator: nothing to set
    EXPECT_EQ(badges[2]->shown, (std::vector<bool>{true}));
}

TEST_F(MainMenuBadgeTest, ADestroyedBadgeLeavesTheCount) {
    badges[0]->SetState(true);
    // The rotation's list still has an entry for the destroyed badge. The next SetState() recounts
    // and must skip that handle.
    engine::DestroyImmediate(&badges[2]->gameObject());
    badges[1]->SetState(true);
    EXPECT_EQ(Active(), (std::vector<MainMenuBadge*>{badges[0], badges[1]}));
}

}  // namespace
