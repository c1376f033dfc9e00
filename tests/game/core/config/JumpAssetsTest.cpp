/*
 * Checks the jump event's settings, the sweet-spot window of the run-up, the choice of a curve set
 * by difficulty and the contents of a new parts preset. Most cases build an asset as a local
 * object, change its public fields and read the result through its getters. The cases on the
 * JumpDifficulties fixture run on EngineTest; one of them registers materials and a clip under the
 * names the event holds, then looks for the effect on those objects. Much of the checking is about
 * indices and distances outside their range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/animation/AnimationClip.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "game/core/config/JumpAssets.h"
#include "tests/support/EngineTest.h"

namespace {

TEST(JumpAssets, NewEventAssetHoldsItsDefaults) {
    JumpEventSO event;
    EXPECT_FLOAT_EQ(event.GetBaseMaxSpeed(), 0.5f);
    EXPECT_EQ(event.GetQteSteps(), 10);
    // The jump value grows in proportion to the input: 0.25 x 40000 = 10000.
    EXPECT_FLOAT_EQ(event.GetQteJumpValue(0), 0);
    EXPECT_FLOAT_EQ(event.GetQteJumpValue(1), 40000);
    EXPECT_FLOAT_EQ(event.GetQteJumpValue(0.25f), 10000);
    EXPECT_FLOAT_EQ(event.GetLandLineSize(), 0.66f);
    EXPECT_FLOAT_EQ(event.GetPersonalBestLineSize(), 0.8f);
    EXPECT_FLOAT_EQ(event.GetCrateShowDelay(), 0.3f);

    // With one colour listed, 0 is the only valid index; 1 and -1 both give opaque black.
    event.rewardsMarksColors = {engine::Color::red()};
    EXPECT_EQ(event.GetMarkColor(0), engine::Color::red());
    EXPECT_EQ(event.GetMarkColor(1), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(event.GetMarkColor(-1), engine::Color(0, 0, 0, 1));

    event.landingParticleColors = {engine::Color::blue()};
    // Unlike the mark colours, an index outside this list gives a colour the asset itself holds,
    // so -1 and 4 both read white.
    event.landingParticleNoBoxColor = engine::Color::white();
    EXPECT_EQ(event.GetLandingParticleColor(0), engine::Color::blue());
    EXPECT_EQ(event.GetLandingParticleColor(-1), engine::Color::white());
    EXPECT_EQ(event.GetLandingParticleColor(4), engine::Color::white());
}

TEST(JumpAssets, SweetSpotWindowFollowsTheRunUp) {
    RideQteConfigSO set;
    // The first curve rises from 0.2 to 0.8 as the run-up goes from 0 to 1. The second is flat,
    // which makes a switch of config visible.
    set.configs = {TuningCurve::Linear(0, 0.2f, 1, 0.8f), TuningCurve::Constant(0.5f)};
    const float half = RideQteConfigSO::minMaxDifference;
    EXPECT_FLOAT_EQ(half, 0.071428575f);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float distance;
        float maxDistance;
        float centre;
    };
    // The curve is read at 1 - distance / maxDistance, held within 0 to 1. At 50 of 100 that is
    // 0.5, so the centre is 0.2 + 0.5 x 0.6 = 0.5 and the window runs from about 0.429 to 0.571. A
    // distance of 150 would give -0.5 and reads the start, while -10 would give 1.1 and reads the
    // end. A zero length or a NaN distance also reads the end, so neither reaches the window as
    // NaN.
    const Case cases[] = {
        {"at the spawn point", 100, 100, 0.2f},
        {"half way", 50, 100, 0.5f},
        {"at the lip", 0, 100, 0.8f},
        {"behind the spawn point", 150, 100, 0.2f},
        {"past the lip", -10, 100, 0.8f},
        {"a run-up of no length", 5, 0, 0.8f},
        {"a distance that is no number", kNaN, 100, 0.8f},
    };
    for (const auto& c : cases) {
        auto w = set.GetValues(c.distance, c.maxDistance);
        EXPECT_NEAR(w.lower, c.centre - half, 1e-5f) << c.name;
        EXPECT_NEAR(w.upper, c.centre + half, 1e-5f) << c.name;
    }

    // At distance 100 the first curve would give 0.2, so a centre of 0.5 proves that the second
    // one is in use.
    set.SetCurrentConfig(1);
    EXPECT_NEAR(set.GetValues(100, 100).lower, 0.5f - half, 1e-6f);
    // Config 1 is still selected here, so -1 has to move the choice back to 0.
    set.SetCurrentConfig(-1);
    EXPECT_EQ(set.currentConfigId(), 0);
    set.SetCurrentConfig(2);
    EXPECT_EQ(set.currentConfigId(), 0);

    // Without curves a random pick must still work, and the centre counts as 0, which leaves the
    // half width as the upper edge.
    RideQteConfigSO empty;
    empty.SetRandomConfig();
    EXPECT_NEAR(empty.GetValues(1, 2).upper, half, 1e-6f);
}

class JumpDifficulties : public testing_support::EngineTest {};

TEST_F(JumpDifficulties, LandingColoursReachTheMaterialsAndTheClipGivesTheTextLifetime) {
    JumpEventSO event;
    event.landingParticleMaterial = "particles";
    event.roadMat = "road";
    event.landingParticleColors = {engine::Color::red(), engine::Color::blue()};
    event.landingParticleNoBoxColor = engine::Color::white();
    auto particles = engine::Material::Create("Standard", "particles");
    auto road = engine::Material::Create("Standard", "road");
    // The event refers to its materials by name, so both must be registered before a colour is
    // set.
    engine::Assets::Register<engine::Material>("particles", particles);
    engine::Assets::Register<engine::Material>("road", road);

    // One call writes the same colour to two materials, each under its own property name.
    event.SetLandingParticleColor(1);
    EXPECT_EQ(particles->GetColor("_Color"), engine::Color::blue());
    EXPECT_EQ(road->GetColor("_LandingLineColor"), engine::Color::blue());
    event.SetLandingParticleColor(-1);
    EXPECT_EQ(road->GetColor("_LandingLineColor"), engine::Color::white());
    event.SetLandingParticleColor(2);  // past the list: as if no crate was won
    EXPECT_EQ(particles->GetColor("_Color"), engine::Color::white());

    event.qteTextAnimationClip = "pop";
    event.qteTextAnimationClipLength = 0.8f;
    EXPECT_FLOAT_EQ(event.GetQteTextLifetime(), 0.8f);  // clip not loaded: the saved length
    // The clip is registered after the first query, so the change from 0.8 to 1.25 shows that the
    // lifetime is not fixed by the first call.
    engine::Assets::Register<engine::AnimationClip>("pop", engine::AnimationClip::Create("pop", 1.25f));
    EXPECT_FLOAT_EQ(event.GetQteTextLifetime(), 1.25f);
}

TEST_F(JumpDifficulties, DifficultyPicksItsSet) {
    RideQteConfigsSO sets;
    sets.easyConfigs.configs = {TuningCurve::Constant(1)};
    sets.mediumConfigs.configs = {TuningCurve::Constant(2)};
    sets.hardConfigs.configs = {TuningCurve::Constant(3), TuningCurve::Constant(3)};
    // Addresses are compared because the getter returns a reference to the member set, not a copy.
    // The value 9 matches no difficulty and gets the easy set.
    EXPECT_EQ(&sets.GetRandomConfig(EventDifficulty::Hard), &sets.hardConfigs);
    EXPECT_EQ(&sets.GetRandomConfig(EventDifficulty::Medium), &sets.mediumConfigs);
    EXPECT_EQ(&sets.GetRandomConfig(static_cast<EventDifficulty>(9)), &sets.easyConfigs);
    EXPECT_EQ(&sets.GetDefaultConfig(), &sets.easyConfigs);
    // The hard set has two curves and the pick is random, so either index is correct.
    int id = sets.GetCurrentConfigId(EventDifficulty::Hard);
    EXPECT_TRUE(id == 0 || id == 1);
}

TEST(JumpAssets, NewPresetListsEveryStatisticAndPart) {
    PartsPresetSO preset;
    // ASSERT stops the test on a wrong size, before the loop below could index past the end.
    ASSERT_EQ(preset.statistics.size(), 7u);
    const StatisticsTypes order[] = {StatisticsTypes::acceleration, StatisticsTypes::brakes,
                                     StatisticsTypes::maxSpeed,     StatisticsTypes::steering,
                                     StatisticsTypes::suspension,   StatisticsTypes::turnAngle,
                                     StatisticsTypes::weight};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(preset.statistics[i].type, order[i]);
    ASSERT_EQ(preset.parts.size(), 8u);
    EXPECT_EQ(preset.parts[7].partType, PartType::crankset);
    EXPECT_EQ(preset.parts[7].partLevel, 1);
    EXPECT_EQ(preset.parts[7].statistics.size(), 7u);
}

}  // namespace
