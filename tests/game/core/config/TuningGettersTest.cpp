/*
 * Checks the getters of the ride tuning asset against small hand-made curves whose results can be
 * worked out on paper. The fixture installs a fresh asset and two sets of statistics in
 * PlayerParameters, and FakeBike stands for the bike whose speed, angle and boosters the getters
 * read. Getters typically divide a speed by a maximum taken from the statistics, then evaluate a
 * curve at that ratio. The camera getters also depend on the camera version held in
 * FbRemoteConfig, which is shared static state and is therefore set before the getter is called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "tests/game/core/config/FakeBike.h"
#include "tests/support/EngineTest.h"

namespace {

// Getters on a hand-made tuning asset; the player's statistics: top speed 50 on the flat.
class TuningGetters : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& parameters = PlayerParameters::Get();
        parameters.globalConfig = std::make_shared<PlayerGlobalParametersSO>();
        // Clearing the flag makes the next GetGlobalConfig call initialise the new asset, which is
        // when its inverted curve is built.
        parameters.globalConfigInitialized = false;
        // A plain pointer for the tests to edit through; PlayerParameters keeps the ownership.
        global = parameters.globalConfig.get();
        auto stats = std::make_shared<PlayerParametersSO>();
        stats->maxSpeed = 50;
        stats->legsPower = 100;
        stats->brakesPower = 200;
        stats->maxSteeringAngle = 40;
        parameters.config = stats;
        // Copied from the player's statistics so that only the top speed differs. A result that
        // uses the wrong set then shows up as a ratio based on 50 instead of 25.
        auto enemy = std::make_shared<PlayerParametersSO>(*stats);
        enemy->maxSpeed = 25;
        parameters.enemyConfig = enemy;
        // The version is static and some tests change it, so it is put back to 0 before a test
        // runs.
        FbRemoteConfig::abTestConfig.camera_version = 0;
    }

    PlayerGlobalParametersSO* global = nullptr;
};

TEST_F(TuningGetters, DriveBrakeAndSteeringNormaliseByTheirOwnStatisticsAndAddBoostersWhenControlled) {
    global->accelerationCurve = TuningCurve::Linear(0, 1, 1, 0);
    global->brakeCurve = TuningCurve::Linear(0, 0, 1, 1);
    global->steeringAngleOverSpeedCurve = TuningCurve::Linear(0, 1, 1, 0.5f);

    FakeBike player;
    player.bonuses = {{BoosterEffectType::Acceleration, 7},
                      {BoosterEffectType::Braking, 50},
                      {BoosterEffectType::Turning, 10},
                      {BoosterEffectType::MaxSpeed, 0}};
    // 25 km/h is half the player's top speed.
    EXPECT_FLOAT_EQ(global->GetAcceleration(25, player), 0.5f * 100 + 7);
    EXPECT_FLOAT_EQ(global->GetBrakePower(25, player),
                    200 * 0.5f);  // braking booster only with the rear brake
    player.rearBrake = true;
    // Unlike acceleration, the braking booster joins the power before scaling: (200 + 50) * 0.5 =
    // 125. Steering works the same way, (40 + 10) * 0.75 = 37.5.
    EXPECT_FLOAT_EQ(global->GetBrakePower(25, player), 250 * 0.5f);
    EXPECT_FLOAT_EQ(global->GetSteeringAngle(25, player), 50 * 0.75f);

    // The opponent: its own top speed (25), never a booster.
    FakeBike opponent = player;
    // The copy keeps the boosters and the pressed rear brake, so this flag alone switches the
    // statistics and turns the boosters off. At 25 the opponent is at its top speed, a ratio of 1,
    // hence no drive, full braking and half the steering angle.
    opponent.controlling = false;
    EXPECT_FLOAT_EQ(global->GetAcceleration(25, opponent), 0);
    EXPECT_FLOAT_EQ(global->GetBrakePower(25, opponent), 200);
    EXPECT_FLOAT_EQ(global->GetSteeringAngle(25, opponent), 40 * 0.5f);
}

TEST_F(TuningGetters, EveryGetterStaysFiniteWithoutStatisticsOrWithBadSpeeds) {
    // A new asset (no curves) and statistics never computed (top speed 0).
    PlayerParameters::Get().config = std::make_shared<PlayerParametersSO>();
    PlayerParameters::Get().enemyConfig = std::make_shared<PlayerParametersSO>();
    // A real curve is needed here, since an empty one evaluates to 0 and would hide a bad ratio.
    global->accelerationCurve = TuningCurve::Linear(0, 1, 1, 0);
    global->fovsMin = {60};
    global->fovsMax = {70};
    FakeBike bike;
    AudioConfigSO audio;
    audio.pedalingVolumeCurve = TuningCurve::Linear(0, 0, 1, 1);
    // With a top speed of 0, a plain division would give not-a-number for speed 0, infinity for 30
    // and negative infinity for -5. The last two speeds are bad before any division.
    for (float speed : {0.0f, 30.0f, -5.0f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        // Some getters take the speed as an argument and others read it from the bike, so both get
        // the same value.
        bike.speed = speed;
        for (float v :
             {global->GetAcceleration(speed, bike), global->GetBrakePower(speed, bike),
              global->GetSteeringAngle(speed, bike), global->GetFrontWheelFriction(speed, true, bike),
              global->GetRearWheelFriction(speed, false, bike), global->GetPedalsSpeed(speed, bike),
              global->GetBodyAnimSpeed(speed, bike), global->GetPlayerPosChange(speed, bike),
              global->GetFov(speed), global->GetCameraDamping(speed).x, global->GetCameraOffset(bike).z,
              global->GetScreenY(bike), global->GetCameraAmplitude(bike), global->GetBlurValue(bike),
              audio.GetPedalingVolume(bike)})
            EXPECT_TRUE(std::isfinite(v)) << "speed " << speed;
    }
}

TEST_F(TuningGetters, PedallingAndBodyAnimationGoByTheBaseMaximum) {
    global->speedToStopPedaling = 0.75f;
    global->speedToResumePedaling = 0.5f;
    global->speedToDisablePedalsOnTurn = 0.25f;
    global->pedalsSpeedMultiplier = 10;
    FakeBike bike;
    bike.angle = 60;  // the slope changes the maximum, not the base maximum
    EXPECT_FLOAT_EQ(global->GetBodyAnimSpeed(0, bike), 0);
    EXPECT_FLOAT_EQ(global->GetBodyAnimSpeed(50, bike), 1);
    // 80 / 50 is 1.6, and the result is capped at 1.
    EXPECT_FLOAT_EQ(global->GetBodyAnimSpeed(80, bike), 1);
    // The ratio is capped before the multiplier is applied: 100 is twice the base maximum, yet the
    // result is 10 and not 20.
    EXPECT_FLOAT_EQ(global->GetPedalsSpeed(100, bike), 10);
    // The thresholds are fractions of the base maximum of 50. Stopping includes its limit of 0.75
    // * 50 = 37.5, while resuming (25) and using the pedals on a turn (12.5) exclude theirs.
    EXPECT_TRUE(global->CanStopPedaling(37.5f, bike));
    EXPECT_FALSE(global->CanStopPedaling(37.4f, bike));
    EXPECT_TRUE(global->CanResumePedaling(24.9f, bike));
    EXPECT_FALSE(global->CanResumePedaling(25, bike));
    EXPECT_TRUE(global->CanUsePedals(12.4f, bike));
    EXPECT_FALSE(global->CanUsePedals(12.5f, bike));
}

TEST_F(TuningGetters, CameraVersionPicksTheArrayElementOrTheFirst) {
    global->fovsMin = {10, 20, 30};
    // Versions 5 and -1 lie outside the three elements, so both read element 0.
    for (auto [version, expected] : {std::pair{0, 10.0f}, {2, 30.0f}, {5, 10.0f}, {-1, 10.0f}}) {
        FbRemoteConfig::abTestConfig.camera_version = version;
        EXPECT_FLOAT_EQ(global->fovMin(), expected) << version;
    }
    // An empty array gives a neutral value rather than a crash.
    EXPECT_FLOAT_EQ(global->fovMax(), 0);
    // An empty list of curves gives a curve without keys, which evaluates to 0.
    EXPECT_EQ(global->offsetXCurve().length(), 0);
}

TEST_F(TuningGetters, GroundOffsetFeedsTheJumpMinimumFromVersionOne) {
    global->offsetsMin = {{0, 1, -3}, {0, 1, -3}};
    global->offsetsMax = {{0, 2, -5}, {0, 2, -5}};
    global->offsetYCurves = {TuningCurve::Constant(0.5f), TuningCurve::Constant(0.5f)};
    global->offsetZCurves = {TuningCurve::Constant(0.5f), TuningCurve::Constant(0.5f)};
    global->jumpOffsetsMin = {{9, 9, 9}, {9, 9, 9}};
    global->offsetsZtoAdd = {-1, -1};  // a negative addition still counts on the ground
    global->offsetsZmaxAngle = {10, 10};
    FakeBike bike;
    bike.angle = 5;

    FbRemoteConfig::abTestConfig.camera_version = 0;
    // The constant curves pick the midpoint of minimum and maximum: y is 1.5 and z is -4. The
    // angle of 5 is half of the 10 at which the addition is complete, so half of -1 goes on top
    // and z becomes -4.5.
    auto ground = global->GetCameraOffset(bike);
    EXPECT_FLOAT_EQ(ground.y, 1.5f);
    EXPECT_FLOAT_EQ(ground.z, -4.0f - 0.5f);
    EXPECT_FLOAT_EQ(global->jumpOffsetsMin[0].y, 9);  // version 0 never writes
    EXPECT_FLOAT_EQ(global->jumpOffsetsMin[1].y, 9);

    FbRemoteConfig::abTestConfig.camera_version = 1;
    // Called only for its side effect: from version 1 on, a grounded call stores its y and z in
    // the jump minimum of that version. A jump then starts from the last ground offset, which
    // relies on the ground call coming first. The x component is left alone.
    global->GetCameraOffset(bike);
    EXPECT_FLOAT_EQ(global->jumpOffsetsMin[1].y, 1.5f);
    EXPECT_FLOAT_EQ(global->jumpOffsetsMin[1].z, -4.5f);
    EXPECT_FLOAT_EQ(global->jumpOffsetsMin[1].x, 9);

    // In the air a negative addition adds nothing.
    global->jumpOffsetsMax = global->jumpOffsetsMin;
    global->jumpOffsetsZtoAdd = {-1, -1};
    global->jumpOffsetsZmaxAngle = {10, 10};
    bike.grounded = false;
    EXPECT_FLOAT_EQ(global->GetCameraOffset(bike).z, -4.5f);
}

TEST_F(TuningGetters, ChromaticAberrationNeedsAControlledBike) {
    global->chromaticAberrationCurve = TuningCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(global->GetChromaticAberration(), 0);
    FakeBike bike;
    bike.speed = 25;
    // The getter takes no bike and finds the controlled one through this lookup. The bike is
    // captured by reference, so the lookup may be used only while that bike exists.
    PlayerControllerInterface::SetControlledLookup(
        [&bike]() -> const PlayerControllerInterface* { return &bike; });
    EXPECT_FLOAT_EQ(global->GetChromaticAberration(), 0.5f);
}

TEST_F(TuningGetters, InvertedNoInputCurveSwapsTimeAndValueOnFirstUse) {
    global->playerNoInputRotationOverTime =
        TuningCurve({{0, 1, -1, -1}, {0.5f, 0.5f, -1, -1}, {1, 0, -1, -1}});
    // The source curve must be set before this call, because the inversion happens here and not
    // when the getter is used.
    auto shared = PlayerParameters::GetGlobalConfig();
    ASSERT_EQ(shared.get(), global);
    const auto& keys = global->inversedPlayerNoInputRotationOverTime.keys();
    ASSERT_EQ(keys.size(), 3u);
    // The last source key (time 1, value 0) becomes the first one (time 0, value 1), since the
    // inverted keys are sorted by their new times.
    EXPECT_FLOAT_EQ(keys[0].time, 0);
    EXPECT_FLOAT_EQ(keys[0].value, 1);
    EXPECT_FLOAT_EQ(keys[0].inTangent, -1);  // tangents are carried over as they were
    // The source line is value = 1 - time, so the value 0.25 belongs to time 0.75.
    EXPECT_FLOAT_EQ(global->GetTimeFromNoInputCurve(0.25f), 0.75f);

    // A curve that is not strictly monotonic loses the key whose value repeats.
    PlayerGlobalParametersSO other;
    other.playerNoInputRotationOverTime = TuningCurve({{0, 1, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // This asset is not the installed one, so it has to be initialised by hand. Its first two keys
    // share the value 1 and would both land on time 1; one is refused and two remain.
    other.Initialize();
    EXPECT_EQ(other.inversedPlayerNoInputRotationOverTime.length(), 2);
}

TEST_F(TuningGetters, ListedCurvesFallBackToTheFirst) {
    global->distanceToGroundToRotatePlayer = {TuningCurve::Constant(2), TuningCurve::Constant(3)};
    // The second argument is the index in the list. The curves are constant, so the first argument
    // has no effect on the result. Index 2 is past the end and -1 is before the start, and both
    // read the first curve.
    EXPECT_FLOAT_EQ(global->GetDistanceToGroundToRotate(1, 1), 3);
    EXPECT_FLOAT_EQ(global->GetDistanceToGroundToRotate(1, 2), 2);
    EXPECT_FLOAT_EQ(global->GetDistanceToGroundToRotate(1, -1), 2);
    global->distanceToGroundToRotatePlayer.clear();
    EXPECT_FLOAT_EQ(global->GetDistanceToGroundToRotate(1, 0), 0);
}

}  // namespace
