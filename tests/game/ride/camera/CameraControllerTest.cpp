// The race camera on the test clock: how the follow offset eases per camera version, the
// steering hold time, and when the rig comes on in a single ride and in a duel.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "content/scenes/RaceCameraRig.h"
#include "engine/render/Camera.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/match/GameState.h"
#include "game/duel/match/NetworkClient.h"
#include "game/ride/camera/CameraController.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

// Shared ground for the camera tests. The camera version and the duel flags are static and outlive
// a test, so TearDown puts them back; otherwise a later test could run with another version or as
// a duel.
class CameraTest : public ride_test::RideTest {
protected:
    void TearDown() override {
        FbRemoteConfig::abTestConfig.camera_version = 0;
        NetworkClient::IsOnlineGame = false;
        NetworkClient::gameState = GameState::WaitForPlayersToJoin;
        RideTest::TearDown();
    }
    // A bike standing still on a level road, held in place, so that the tuning's targets
    // stay the same from frame to frame.
    PlayerController& StillBike() {
        FlatRoad();
        PlayerController& hub = content::SpawnBike({0.0f, 1.0f, 0.0f}, engine::Quaternion::identity());
        // A kinematic body ignores gravity and forces, so neither its speed nor its position
        // disturbs the expected values. Unlike Bike(), this helper does not switch bicycle_code
        // on.
        hub.playerRigidbody->SetIsKinematic(true);
        return hub;
    }
    PlayerGlobalParametersSO& Tuning() { return *PlayerParameters::GetGlobalConfig(); }
    engine::VirtualCamera& Rig(CameraController& c) { return *c.camera; }
};

// The two versions ease differently: version 0 covers a fraction equal to the frame time whatever
// lerpSpeed says (3.0 at 0.02 s still gives 0.02), while version 1 covers lerpSpeed itself, at
// most 1, whatever the frame time.
struct EaseCase {
    const char* name;
    int version;
    float lerpSpeed;  // the version's offsetLerpSpeed
    float frameTime;
    float fraction;  // of the gap covered per frame
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class FollowOffsetEasing : public CameraTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(FollowOffsetEasing, CoversItsShareOfTheGapEachFrame) {
    const auto& c = GetParam();
    FbRemoteConfig::abTestConfig.camera_version = c.version;
    auto& speeds = Tuning().offsetsLerpSpeed;
    // The list is indexed by camera version, so it is grown when it has no entry for this one;
    // existing entries are kept.
    if (speeds.size() <= static_cast<std::size_t>(c.version))
        speeds.resize(static_cast<std::size_t>(c.version) + 1);
    speeds[static_cast<std::size_t>(c.version)] = c.lerpSpeed;
    clock().SetFrameDelta(c.frameTime);
    PlayerController& hub = StillBike();
    Step(5);  // the bike settles on the road
    CameraController& camera = content::CreateRaceCameraRig();
    // The rig starts from its own offset; the start frame already eases it.
    for (int frame = 0; frame < 3; ++frame) {
        // Both values are read before the frame runs, since the expected share is of the gap as it
        // stood then. With a gap of 2 and a fraction of 0.1 the offset must move by 0.2.
        const engine::Vector3 before = Rig(camera).followStage().followOffset;
        const engine::Vector3 target = Tuning().GetCameraOffset(hub);
        Step();
        ASSERT_TRUE(camera.started());
        const engine::Vector3 after = Rig(camera).followStage().followOffset;
        EXPECT_EQ(camera.offSet.z, after.z);
        // With a fraction of 1 the first frame closes the gap, and the next would divide zero by
        // zero. Leaving early is allowed only after frame 0, so a rig that starts on its target
        // fails the assertion below instead of passing unchecked.
        if (frame > 0 && std::fabs(target.z - before.z) < 0.01f) break;  // arrived
        ASSERT_GT(std::fabs(target.z - before.z), 0.01f);
        EXPECT_NEAR((after.y - before.y) / (target.y - before.y), c.fraction, 1e-4f) << "frame " << frame;
        EXPECT_NEAR((after.z - before.z) / (target.z - before.z), c.fraction, 1e-4f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Camera, FollowOffsetEasing,
    ::testing::Values(EaseCase{"version 0 at 0.02 s covers 2 percent", 0, 3.0f, 0.02f, 0.02f},
                      EaseCase{"version 0 at 60 fps covers a sixtieth", 0, 3.0f, 1.0f / 60.0f, 1.0f / 60.0f},
                      EaseCase{"version 1 with 0.1 covers 10 percent", 1, 0.1f, 0.02f, 0.1f},
                      EaseCase{"version 1 covers 10 percent at any frame rate", 1, 0.1f, 1.0f / 60.0f, 0.1f},
                      EaseCase{"version 1 with a speed above 1 is clamped to the target", 1, 3.0f, 0.02f,
                               1.0f}),
    testing_support::CaseName{});

// The two lists run in parallel and must be equally long, because the test indexes hold by the
// position in horizontal. A negative hold means steering to the left.
struct HoldCase {
    const char* name;
    std::vector<float> horizontal;  // the bike's steering input, a frame each
    std::vector<int> hold;          // inputHoldTime after each frame, in frame times
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class SteeringHold : public CameraTest, public ::testing::WithParamInterface<HoldCase> {};

// Frame time 1/8 s and a steering curve from -0.25 s to 0.5 s: every sum is exact.
TEST_P(SteeringHold, MovesByOneFrameTimeAFrameUpToTheCurvesEnds) {
    const auto& c = GetParam();
    constexpr float kFrame = 0.125f;
    FbRemoteConfig::abTestConfig.camera_version = 1;
    Tuning().offsetsLerpSpeed.assign(2, 1.0f);  // the offset lands on its target each frame
    // The curve's end keys limit the hold time: 0.5 / 0.125 is 4 frames to the right and -0.25 /
    // 0.125 is 2 to the left. Between them it rises by 4 per second, so a hold of one frame, 0.125
    // s, reads 0.5. Two entries are assigned so that index 1, the version under test, exists.
    Tuning().playerInputXOffsetCurves.assign(2, TuningCurve::Linear(-0.25f, -1.0f, 0.5f, 2.0f));
    clock().SetFrameDelta(kFrame);
    PlayerController& hub = StillBike();
    CameraController& camera = content::CreateRaceCameraRig();
    // The start frame runs without steering, so each case begins with a hold of exactly 0.
    Step();
    ASSERT_TRUE(camera.started());
    ASSERT_EQ(camera.inputHoldTime, 0.0f);
    for (std::size_t i = 0; i < c.horizontal.size(); ++i) {
        hub.input->Horizontal = c.horizontal[i];
        Step();
        // Exact equality is justified because multiples of 1/8 carry no rounding error. The offset
        // below gets a tolerance, as it passes through the curve and the easing.
        EXPECT_EQ(camera.inputHoldTime, static_cast<float>(c.hold[i]) * kFrame) << "frame " << i;
        EXPECT_NEAR(Rig(camera).followStage().followOffset.x, Tuning().GetInputOffsetX(camera.inputHoldTime),
                    1e-5f);
    }
    // The limits the camera keeps are the times of the curve's last and first keys, not constants
    // of its own.
    EXPECT_EQ(camera.max, 0.5f);
    EXPECT_EQ(camera.min, -0.25f);
}

// With no input the hold moves back towards 0 one frame at a time and stops there. Opposite input
// does not jump across: from 2, three frames to the left give 1, 0 and -1. NaN acts like a
// release, so 1 falls to 0 and stays.
INSTANTIATE_TEST_SUITE_P(
    Camera, SteeringHold,
    ::testing::Values(HoldCase{"a sub-frame tap moves the hold one frame", {1, 0, 0}, {1, 0, 0}},
                      HoldCase{"a left tap and its release", {-1, 0, 0}, {-1, 0, 0}},
                      HoldCase{"release returns symmetrically", {1, 1, 1, 0, 0, 0, 0}, {1, 2, 3, 2, 1, 0, 0}},
                      HoldCase{"holding right stops at the last key", {1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 4, 4}},
                      HoldCase{"holding left stops at the first key", {-1, -1, -1, -1}, {-1, -2, -2, -2}},
                      HoldCase{"switching sides passes the middle", {1, 1, -1, -1, -1}, {1, 2, 1, 0, -1}},
                      HoldCase{
                          "a steering input that is no number counts as none", {1, NAN, NAN}, {1, 0, 0}}),
    testing_support::CaseName{});

// One frame is run per entry of states, and on holds the expected rig state after that same frame,
// so both lists need the same length.
struct SwitchCase {
    const char* name;
    bool duel;
    std::vector<GameState> states;  // the duel's state, a frame each
    std::vector<bool> on;           // the rig after each frame
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class RigSwitch : public CameraTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RigSwitch, ComesOnWhenTheRideIsReady) {
    const auto& c = GetParam();
    StillBike();  // the own bike, spawned before the duel flags are set
    NetworkClient::IsOnlineGame = c.duel;
    CameraController& camera = content::CreateRaceCameraRig();
    // The rig must start switched off; even a single ride turns it on only during the first frame.
    EXPECT_FALSE(Rig(camera).enabled());
    for (std::size_t i = 0; i < c.states.size(); ++i) {
        NetworkClient::gameState = c.states[i];
        Step();
        EXPECT_EQ(Rig(camera).enabled(), c.on[i]) << "frame " << i;
    }
}

using GS = GameState;
// The single ride uses a waiting state on purpose, to show that the duel state is ignored outside
// a duel. The last two cases enter a duel late, so the rig must not depend on having seen the
// countdown itself.
INSTANTIATE_TEST_SUITE_P(
    Camera, RigSwitch,
    ::testing::Values(SwitchCase{"a single ride comes on at once", false, {GS::WaitForPlayersToJoin}, {true}},
                      SwitchCase{"a duel stays off until the countdown",
                                 true,
                                 {GS::WaitForPlayersToJoin, GS::WaitForPlayersToAccept,
                                  GS::WaitForPlayersToLoadGame, GS::BeforeStartCountdown, GS::GameStarted},
                                 {false, false, false, true, true}},
                      SwitchCase{"a duel first seen at the start comes on", true, {GS::GameStarted}, {true}},
                      SwitchCase{"a duel first seen finished comes on", true, {GS::GameFinished}, {true}}),
    testing_support::CaseName{});

// The rig is created before any bike exists, the reverse of the other tests. It has to stay
// unstarted and off through three frames, then pick up the bike in the first frame after the
// spawn.
TEST_F(CameraTest, TheRigWaitsForTheBikeAndThenFollowsItsLookAtPoint) {
    CameraController& camera = content::CreateRaceCameraRig();
    EXPECT_EQ(CameraController::instance.Get(), &camera);
    EXPECT_EQ(camera.cam.Get(), engine::Camera::main());
    Step(3);
    EXPECT_FALSE(camera.started());
    EXPECT_FALSE(Rig(camera).enabled());
    PlayerController& hub = StillBike();
    Step();
    EXPECT_TRUE(Rig(camera).enabled());
    EXPECT_EQ(Rig(camera).follow(), hub.cameraLookAt.Get());
    EXPECT_EQ(Rig(camera).lookAt(), hub.cameraLookAt.Get());
    Step(30);
    // The brain shows the rig: the main camera sits behind the bike and looks at it.
    engine::Camera& main = *engine::Camera::main();
    auto* brain = main.gameObject().GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->activeVirtualCamera(), camera.camera.Get());
    // The bike is spawned with identity rotation and faces +z, so a negative z places the camera
    // behind it. The positive viewport depth further down means the look-at point lies in front of
    // the lens.
    const engine::Vector3 fromBike = main.transform().position() - hub.cameraLookAt->position();
    EXPECT_LT(fromBike.z, 0.0f);
    EXPECT_GT(fromBike.y, 0.0f);
    EXPECT_GT(main.WorldToViewportPoint(hub.cameraLookAt->position()).z, 0.0f);
    EXPECT_NEAR(main.fieldOfView(), Rig(camera).fieldOfView(), 1e-3f);
}

TEST_F(CameraTest, SetTargetMovesTheRigsTargets) {
    StillBike();
    CameraController& camera = content::CreateRaceCameraRig();
    Step();
    engine::GameObject& landing = engine::GameObject::Create("Landing");
    camera.SetTarget(&landing.transform());
    // A further frame runs before the check, so the test also fails if the camera's own update
    // puts the bike's look-at point back.
    Step();
    EXPECT_EQ(Rig(camera).follow(), &landing.transform());
    EXPECT_EQ(Rig(camera).lookAt(), &landing.transform());
}

TEST_F(CameraTest, DampingShakeLensAndScreenHeightFollowTheTuning) {
    PlayerController& hub = StillBike();
    CameraController& camera = content::CreateRaceCameraRig();
    Step();
    // The start values are taken after the start frame, so exactly one ordinary frame lies between
    // them and the checks.
    const float fov0 = Rig(camera).fieldOfView();
    const float y0 = Rig(camera).aimStage().screenY;
    Step();
    // Has to match the clock's frame time, which this test leaves at its default.
    const float dt = 1.0f / 60.0f;
    const engine::Vector3 damping = Tuning().GetCameraDamping(hub.PlayerSpeed);
    // Damping and shake are expected at their tuning values at once, whereas the lens and screen
    // height ease. A field of view 6 degrees short of its target gains 6 / 60 = 0.1 in this frame;
    // the screen height's share is also scaled by cameraScreenYLerp.
    EXPECT_EQ(camera.damping.x, damping.x);
    EXPECT_EQ(Rig(camera).followStage().yDamping, damping.y);
    EXPECT_EQ(Rig(camera).followStage().zDamping, damping.z);
    EXPECT_FLOAT_EQ(Rig(camera).noiseStage().amplitudeGain, Tuning().GetCameraAmplitude(hub));
    EXPECT_FLOAT_EQ(Rig(camera).noiseStage().frequencyGain, Tuning().GetCameraFrequency(hub));
    EXPECT_NEAR(Rig(camera).fieldOfView(), fov0 + (Tuning().GetFov(hub.PlayerSpeed) - fov0) * dt, 1e-4f);
    EXPECT_NEAR(Rig(camera).aimStage().screenY,
                y0 + (Tuning().GetScreenY(hub) - y0) * dt * Tuning().cameraScreenYLerp(), 1e-5f);
}

}  // namespace
