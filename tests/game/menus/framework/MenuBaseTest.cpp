/*
 * Checks how a single menu opens and closes: its active state, canvas group, raycaster, scroll
 * views, animators, events and place in the controller's stack. Make builds a menu with a
 * visibility animator and a child animator and applies a test's settings before handing it back.
 * Opening takes effect at once, closing can wait for an animation, and the stack entry goes in a
 * later clean-up pass, so the tests step by frames or by seconds depending on the delay they look
 * at. A time scale of zero separates real-time waits from game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/MenuVisibilityAnimController.h"
#include "tests/game/menus/framework/MenuTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using menus_test::BuiltMenu;
using menus_test::HideCount;
using menus_test::InstantCount;
using menus_test::ShowCount;

class MenuBaseTest : public menus_test::MenuTest {};

TEST_F(MenuBaseTest, ShowingOpensTheCanvasRaisesTheEventAndPushesTheMenu) {
    BuiltMenu m = Make("Screen");
    int shows = 0;
    m.menu->actionOnShow.AddListener([&] { ++shows; });
    auto* group = m.menu->GetComponent<engine::CanvasGroup>();
    auto* raycaster = m.menu->GetComponent<engine::GraphicRaycaster>();
    EXPECT_FALSE(m.menu->isActive());
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(raycaster->enabled());

    m.menu->Show();
    EXPECT_TRUE(m.menu->isActive());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_EQ(MenuController::StackNames(), std::vector<std::string>{"Screen"});
    EXPECT_TRUE(m.visibility->GetBool("Show"));
    EXPECT_EQ(InstantCount(*m.visibility), 0);
}

TEST_F(MenuBaseTest, ShowingAShownMenuOnlyReenablesItsChildAnimators) {
    BuiltMenu m = Make("Screen");
    int shows = 0;
    m.menu->actionOnShow.AddListener([&] { ++shows; });
    m.menu->Show();
    // Switched off by hand so that the second Show has something to restore. The stack watcher is
    // added after the first Show and therefore counts the second alone.
    m.child->SetEnabled(false);
    int changes = 0;
    auto watch = MenuController::StackChanged().Subscribe([&] { ++changes; });

    m.menu->Show();
    EXPECT_TRUE(m.child->enabled());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ShowCount(*m.visibility), 1);
}

TEST_F(MenuBaseTest, VisibleOnStartShowsWithoutAndHiddenStartsWithoutTheCloseEvent) {
    int closes = 0;
    // The settings callback runs as part of building, so visibleOnStart and the close listener are
    // in place when the menu takes its starting state.
    BuiltMenu shown = Make("Shown", [](MenuBase& m) { m.visibleOnStart = true; });
    BuiltMenu hidden = Make("Hidden", [&](MenuBase& m) { m.actionOnClose.AddListener([&] { ++closes; }); });
    EXPECT_TRUE(shown.menu->isActive());
    EXPECT_FALSE(hidden.menu->isActive());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(MenuController::StackNames(), std::vector<std::string>{"Shown"});
}

TEST_F(MenuBaseTest, HidingTwiceRaisesTheCloseEventTwiceAndThePassDropsTheMenu) {
    BuiltMenu m = Make("Screen");
    int closes = 0;
    m.menu->actionOnClose.AddListener([&] { ++closes; });
    m.menu->Show();
    m.menu->Hide(true);
    // The menu is already hidden here, yet the event is raised again: listeners must cope with a
    // repeated close.
    m.menu->Hide(true);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(m.menu->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    // Hiding leaves the stack to the next clean-up pass.
    EXPECT_EQ(controller().menuActive().size(), 1u);
    // StepToFrame stops before the clean-up frame runs; the extra Step runs it.
    StepToFrame(NextCleanUpFrame());
    Step();
    EXPECT_TRUE(controller().menuActive().empty());
}

TEST_F(MenuBaseTest, AHideAnimationWaitsInRealTimeThenHidesAndStopsTheChildAnimators) {
    BuiltMenu m = Make("Screen", [](MenuBase& menu) {
        menu.useHideAnimations = true;
        menu.hideAnimationTime = 0.4f;
    });
    m.menu->Show();
    // A trigger left pending could jump the menu back to its shown state during the hide, so Hide
    // has to reset it.
    m.visibility->SetTrigger("ShowInstant");
    engine::Time::SetTimeScale(0.0f);
    m.menu->Hide(true);
    EXPECT_FALSE(m.visibility->GetBool("Show"));
    EXPECT_FALSE(m.visibility->GetTrigger("ShowInstant"));
    // 0.35 s is short of the 0.4 s wait, and 0.35 + 0.1 = 0.45 s is past it. With the time scale
    // at zero, a wait in game time would not end.
    StepSeconds(0.35);
    EXPECT_TRUE(m.menu->isActive());
    EXPECT_TRUE(m.child->enabled());
    StepSeconds(0.1);
    EXPECT_FALSE(m.menu->isActive());
    EXPECT_FALSE(m.child->enabled());
}

TEST_F(MenuBaseTest, TheClipLengthIsTheHideWaitWhenThereIsAClip) {
    BuiltMenu m = Make("Screen", [](MenuBase& menu) {
        menu.useHideAnimations = true;
        // Far from the clip's 0.25 s, so the result shows which source was used.
        menu.hideAnimationTime = 5.0f;
        menu.hideAnim = engine::AnimationClip::Create("Hide", 0.25f);
    });
    EXPECT_FLOAT_EQ(m.menu->HideWait(), 0.25f);
}

struct WaitCase {
    const char* name;
    float hideAnimationTime;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class BadHideTime : public menus_test::MenuTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(BadHideTime, ReadsZero) {
    BuiltMenu m = Make("Screen", [](MenuBase& menu) {
        menu.useHideAnimations = true;
        // None of these values can serve as a wait: not-a-number makes ordinary range comparisons
        // false, and infinity would keep the menu open for good. Each reads as 0, so the animated
        // hide is over within two frames.
        menu.hideAnimationTime = GetParam().hideAnimationTime;
    });
    EXPECT_EQ(m.menu->HideWait(), 0.0f);
    m.menu->Show();
    m.menu->Hide(true);
    Step(2);
    EXPECT_FALSE(m.menu->isActive());
}

INSTANTIATE_TEST_SUITE_P(MenuBase, BadHideTime,
                         ::testing::Values(WaitCase{"not a number", std::numeric_limits<float>::quiet_NaN()},
                                           WaitCase{"negative", -3.0f},
                                           WaitCase{"infinite", std::numeric_limits<float>::infinity()}),
                         testing_support::CaseName());

TEST_F(MenuBaseTest, WithoutACanvasGroupOrRaycasterTheMenuIsStillTrackedAndLoggedOnce) {
    engine::LogCapture log;
    // The object gets no canvas group or raycaster of its own. Show, Hide and Show meet the
    // missing parts repeatedly, but each part is to be reported once.
    MenuBase* menu = engine::GameObject::Create("Bare").AddComponent<MenuBase>();
    menu->Show();
    menu->Hide(true);
    menu->Show();
    EXPECT_TRUE(menu->isActive());
    EXPECT_EQ(MenuController::StackNames(), std::vector<std::string>{"Bare"});
    std::size_t group = 0, raycaster = 0;
    for (const auto& e : log.entries()) {
        // Adding the comparison's bool adds 1 for a matching message and 0 otherwise.
        group += e.message.find("no canvas group") != std::string::npos;
        raycaster += e.message.find("no raycaster") != std::string::npos;
    }
    EXPECT_EQ(group, 1u);
    EXPECT_EQ(raycaster, 1u);
}

TEST_F(MenuBaseTest, DestroyedAnimatorsScrollViewsAndCamerasAreSkipped) {
    engine::ScrollRect* scroll = nullptr;
    BuiltMenu m = Make("Screen", [&](MenuBase& menu) {
        scroll = menu.gameObject().AddComponent<engine::ScrollRect>();
        menu.scrollRects = {engine::Handle<engine::ScrollRect>(scroll)};
        menu.useHideAnimations = true;
    });
    // The menu keeps its references to these three, so the calls below have to test each one
    // before using it.
    engine::DestroyImmediate(m.visibility);
    engine::DestroyImmediate(m.child);
    engine::DestroyImmediate(scroll);
    m.menu->Show();
    m.menu->ShowOnBackButton();
    m.menu->Hide(true);
    Step(2);
    EXPECT_FALSE(m.menu->isActive());
}

TEST_F(MenuBaseTest, ScrollViewsFollowTheMenu) {
    engine::ScrollRect* scroll = nullptr;
    BuiltMenu m = Make("Screen", [&](MenuBase& menu) {
        scroll = menu.gameObject().AddComponent<engine::ScrollRect>();
        menu.scrollRects = {engine::Handle<engine::ScrollRect>(scroll)};
    });
    EXPECT_FALSE(scroll->enabled());
    m.menu->Show();
    EXPECT_TRUE(scroll->enabled());
    m.menu->Hide(false);
    EXPECT_FALSE(scroll->enabled());
}

TEST_F(MenuBaseTest, ChildAnimatorsAreCollectedAFrameAfterStart) {
    BuiltMenu m = Make("Screen", [](MenuBase& menu) {
        // The list is emptied so that what appears later must come from the runtime search: still
        // nothing after the Start frame, two animators one frame later.
        menu.childAnimators.clear();
        menu.refreshAnimatorsAtRuntime = true;
    });
    Step();  // Start
    EXPECT_TRUE(m.menu->childAnimators.empty());
    Step();
    // The menu's own object has none; its two children have one each.
    EXPECT_EQ(m.menu->childAnimators.size(), 2u);
    EXPECT_FALSE(m.child->enabled());
    EXPECT_FALSE(m.visibility->enabled());
}

TEST_F(MenuBaseTest, ShowInstantOnBackJumpsTheShowAnimation) {
    BuiltMenu m = Make("Screen", [](MenuBase& menu) { menu.showInstantOnBack = true; });
    m.menu->ShowOnBackButton();
    EXPECT_EQ(InstantCount(*m.visibility), 1);
    EXPECT_EQ(ShowCount(*m.visibility), 1);
    m.menu->useShowAnimations = false;
    m.menu->ShowOnBackButton();
    EXPECT_EQ(ShowCount(*m.visibility), 1);
    EXPECT_EQ(HideCount(*m.visibility), 0);
}

TEST_F(MenuBaseTest, AVisibilityGroupPlaysTogetherAndActsAfterItsTimeInRealTime) {
    BuiltMenu m = Make("Screen");
    auto* group = engine::GameObject::Create("Group").AddComponent<MenuVisibilityAnimController>();
    group->ConnectAnimator(&m.visibility->gameObject());
    // An object without an animator and a null one are ignored, which leaves a single entry.
    group->ConnectAnimator(&engine::GameObject::Create("NoAnimator"));
    group->ConnectAnimator(nullptr);
    ASSERT_EQ(group->animators.size(), 1u);
    engine::Time::SetTimeScale(0.0f);
    int after = 0;
    group->Show([&] { ++after; });
    EXPECT_TRUE(m.visibility->GetBool("Show"));
    // The callback is due between 0.45 s and 0.55 s, once and in real time, as the time scale is
    // zero.
    StepSeconds(0.45);
    EXPECT_EQ(after, 0);
    StepSeconds(0.1);
    EXPECT_EQ(after, 1);
    // A null callback is accepted: the animation plays and nothing follows.
    group->Hide(nullptr);
    EXPECT_FALSE(m.visibility->GetBool("Show"));
    group->ShowInstant();
    EXPECT_TRUE(m.visibility->GetTrigger("ShowInstant"));
}

}  // namespace
