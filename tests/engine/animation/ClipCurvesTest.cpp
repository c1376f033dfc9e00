/*
 * Drives an Animator through real engine frames and checks the values its clip's curves write into
 * an object tree. RevealClip supplies the curves, Playing wraps a clip in a controller, and
 * MakeBadge builds the tree whose object names the curve paths refer to. The first step enters the
 * state at time 0, and later steps move clip time on by a sixtieth of a second per frame. The
 * tests then read transforms, the group's alpha and the icon's colour back from the components
 * themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// A one-second reveal: the panel rises 100 px, turns 90 degrees about z and doubles its
// width, the whole badge fades in through its canvas group and the panel's icon fades out.
std::shared_ptr<AnimationClip> RevealClip(bool loop) {
    auto clip = AnimationClip::Create("reveal", 1.0f, loop);
    clip->SetCurve("Panel", AnimatedProperty::LocalPositionY,
                   AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 100.0f));
    clip->SetCurve("Panel", AnimatedProperty::LocalRotationZ,
                   AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
    // The arguments run start time, start value, end time, end value: the width goes from 1 to 2
    // and stands at 1.25 after a quarter of a second.
    clip->SetCurve("Panel", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f));
    clip->SetCurve("", AnimatedProperty::CanvasGroupAlpha, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    // The path is made of child names joined by slashes, so it has to match the names MakeBadge
    // gives its objects.
    clip->SetCurve("Panel/Icon", AnimatedProperty::GraphicAlpha,
                   AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    return clip;
}

// With a single state and no trigger to wait for, the animator enters the clip on its first frame.
std::shared_ptr<AnimatorController> Playing(std::shared_ptr<AnimationClip> clip) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Badge";
    controller->states.push_back({"Reveal", std::move(clip), 1.0f, "", {}});
    return controller;
}

// The pointers do not own anything; they point at components of the built objects and are good
// only while those exist.
struct Badge {
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;
    Transform* panel = nullptr;
    Image* icon = nullptr;
};

// Renaming the panel or the icon here would detach the curves, which look up their targets by
// these names.
Badge MakeBadge(std::shared_ptr<AnimationClip> clip) {
    Badge b;
    GameObject& root = GameObject::Create("Badge");
    b.group = root.AddComponent<CanvasGroup>();
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetParent(&root.transform(), false);
    // X and z are not zero, so a test can tell an axis that was left alone from one that was
    // reset.
    panel.transform().SetLocalPosition({5.0f, 0.0f, 7.0f});
    GameObject& icon = GameObject::Create("Icon");
    icon.transform().SetParent(&panel.transform(), false);
    b.icon = icon.AddComponent<Image>();
    b.panel = &panel.transform();
    b.animator = root.AddComponent<Animator>();
    b.animator->SetRuntimeAnimatorController(Playing(std::move(clip)));
    return b;
}

// Expected values follow from frames / 60 as clip time: 15 frames are 0.25 s, which gives y = 25,
// angle = 22.5 and width = 1.25.
struct CurveCase {
    std::string name;
    int frames;  // at 60 frames a second, after the frame that enters the state
    float y, angle, width, groupAlpha, iconAlpha;
};
// GoogleTest finds this overload by argument type and prints the case's name rather than its raw
// bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class ClipCurvesTest : public testing_support::EngineTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(ClipCurvesTest, TheAnimatorSetsEveryCurveAtItsStatesTime) {
    const CurveCase& c = GetParam();
    Badge b = MakeBadge(RevealClip(false));
    Step();  // enters the state at time 0
    // The start case asks for 0 further frames, so it checks what was written on entering the
    // state.
    Step(c.frames);
    EXPECT_NEAR(b.panel->localPosition().y, c.y, 1e-2f);
    EXPECT_FLOAT_EQ(b.panel->localPosition().x, 5.0f) << "axes without a curve keep their value";
    EXPECT_FLOAT_EQ(b.panel->localPosition().z, 7.0f);
    // DeltaAngle takes the shorter way round, so an angle read back as 359.99 still counts as
    // close to 0.
    EXPECT_NEAR(Mathf::DeltaAngle(b.panel->localEulerAngles().z, c.angle), 0.0f, 1e-2f);
    EXPECT_NEAR(b.panel->localScale().x, c.width, 1e-4f);
    EXPECT_FLOAT_EQ(b.panel->localScale().y, 1.0f);
    EXPECT_NEAR(b.group->alpha(), c.groupAlpha, 1e-4f);
    EXPECT_NEAR(b.icon->color().a, c.iconAlpha, 1e-4f);
}

// The last row runs 120 frames, two seconds of a one-second clip, and expects the same values as
// the end row because the clip does not loop.
INSTANTIATE_TEST_SUITE_P(Times, ClipCurvesTest,
                         ::testing::Values(CurveCase{"start", 0, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f},
                                           CurveCase{"quarter", 15, 25.0f, 22.5f, 1.25f, 0.25f, 0.75f},
                                           CurveCase{"end", 60, 100.0f, 90.0f, 2.0f, 1.0f, 0.0f},
                                           CurveCase{"held after the end", 120, 100.0f, 90.0f, 2.0f, 1.0f,
                                                     0.0f}),
                         testing_support::CaseName{});

class ClipCurvesEdgeTest : public testing_support::EngineTest {};

TEST_F(ClipCurvesEdgeTest, ALoopingClipStartsOverAndAMissingPathIsSkippedLoggedOnce) {
    LogCapture log;
    auto clip = RevealClip(true);
    // No object named Gone exists under the panel, so this curve has no target.
    clip->SetCurve("Panel/Gone", AnimatedProperty::LocalPositionX,
                   AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 9.0f));
    // The icon exists but has no CanvasGroup, which is a different failure from a missing object
    // and gets its own warning.
    clip->SetCurve("Panel/Icon", AnimatedProperty::CanvasGroupAlpha,
                   AnimationCurve::Constant(0.0f, 1.0f, 0.5f));
    Badge b = MakeBadge(clip);
    Step();
    // 90 frames are 1.5 s; less one whole loop that leaves 0.5 s, where y is 50 and the icon's
    // alpha 0.5.
    Step(60 + 30);  // one loop and a half
    EXPECT_NEAR(b.panel->localPosition().y, 50.0f, 1e-1f) << "the second loop is half way";
    EXPECT_NEAR(b.icon->color().a, 0.5f, 1e-3f) << "the object's other curves still play";
    // Two more loops would add further warnings if the missing targets were reported per frame or
    // per loop.
    Step(120);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u)
        << "one line for the missing object, one for the missing group";
    EXPECT_TRUE(log.Contains("Panel/Gone"));
    EXPECT_TRUE(log.Contains("canvas group"));
}

TEST_F(ClipCurvesEdgeTest, ASecondCurveForOnePropertyReplacesTheFirstAndAStillPoseIsNotRewritten) {
    auto clip = RevealClip(false);
    // RevealClip already has a curve for this path and property, so the count below stays at 5
    // instead of growing to 6.
    clip->SetCurve("Panel", AnimatedProperty::LocalPositionY, AnimationCurve::Constant(0.0f, 1.0f, -3.0f));
    EXPECT_EQ(clip->curves().size(), 5u);
    Badge b = MakeBadge(clip);
    // One frame enters the state and 79 advance it, well past the 60 that the clip lasts.
    Step(80);
    EXPECT_FLOAT_EQ(b.panel->localPosition().y, -3.0f);

    // Held at its end, the clip writes nothing: the pose keeps its version.
    const std::uint64_t version = b.panel->chainVersion();
    Step(5);
    EXPECT_EQ(b.panel->chainVersion(), version);
}

TEST_F(ClipCurvesEdgeTest, ADisabledAnimatorLeavesThePoseWhereItWas) {
    Badge b = MakeBadge(RevealClip(false));
    // One frame to enter and 30 to advance put the clip at half a second, so it is still moving
    // and another animated frame would change y.
    Step(31);
    const float y = b.panel->localPosition().y;
    b.animator->SetEnabled(false);
    Step(30);
    EXPECT_FLOAT_EQ(b.panel->localPosition().y, y);
}

}  // namespace
