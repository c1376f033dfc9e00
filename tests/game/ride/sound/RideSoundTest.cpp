// The own bike's ride sounds: skids, the chain on the engine-sound kit, the landing sound,
// the surfaces and wind, and the silence of the replayed bike.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/EngineSoundKit.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/sound/PlayerSoundController.h"
#include "game/services/sound/FxPlayerList.h"
#include "game/services/sound/SoundManager.h"
#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace ride_test;

PlayerSoundController& Sounds(PlayerController& hub) { return *hub.playerSoundController; }

// The volume that reaches the audio source itself, as opposed to the volumeMultiplier most tests
// compare.
float Volume(const engine::Handle<FxPlayerList>& player) { return player->customAudioSource->volume(); }

class RideSoundTest : public HeldBikeTest {
protected:
    engine::AudioSystem& Audio() { return engine().GetSystem<engine::AudioSystem>(); }
    // Audio() is not const, since it goes through the fixture's engine; the cast lets this
    // read-only count be called from const code.
    int Played(const std::string& clip) const {
        return const_cast<RideSoundTest*>(this)->Audio().PlayCount(clip);
    }
    // Lays the road before the bike is spawned and its first frames run. Tests that need a second
    // bike or an untouched start-up call the steps themselves.
    PlayerController& Controlled() {
        FlatRoad();
        return HeldBike();
    }
};

// The two lists run in parallel: skidding[i] is the state expected after frames[i] has been
// applied and stepped, so they must have the same length. State carries over between the frames of
// a row, which is how the ends of a skid are tested.
struct SkidCase {
    const char* name;
    bool front;
    // Per frame: the rear's sideways stiffness (or the front's brake torque above the brake
    // power), and the speed.
    std::vector<std::pair<float, float>> frames;
    std::vector<bool> skidding;
};

void PrintTo(const SkidCase& c, std::ostream* os) { *os << c.name; }

class Skid : public RideSoundTest, public ::testing::WithParamInterface<SkidCase> {};

TEST_P(Skid, StartsAndEndsAtItsThresholds) {
    const auto& c = GetParam();
    PlayerController& hub = Controlled();
    PlayerSoundController& sounds = Sounds(hub);
    // Without this, a silent controller would pass the rows that expect no skid.
    ASSERT_TRUE(sounds.sounding());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        auto [value, speed] = c.frames[i];
        hub.PlayerSpeed = speed;
        if (c.front) {
            // The brake power depends on the speed, so it is asked for anew each frame and the
            // row's value is added as an offset: -10.5 means a torque 10.5 below the power at that
            // speed.
            float power = Global().GetBrakePower(speed, hub);
            Front(hub).SetBrakeTorque(power + value);
        } else {
            // The curve is a copy, so the changed stiffness has no effect until it is set back on
            // the wheel.
            engine::WheelFrictionCurve f = Rear(hub).sidewaysFriction();
            f.stiffness = value;
            Rear(hub).SetSidewaysFriction(f);
        }
        Step();
        if (c.front) {
            EXPECT_EQ(sounds.isSkidingFront, c.skidding[i]) << "frame " << i;
        } else {
            EXPECT_EQ(sounds.isSkidingRear, c.skidding[i]) << "frame " << i;
            // Checked for the rear only: the brake sound's object is switched on and off together
            // with the rear skid.
            EXPECT_EQ(sounds.brakeSound->gameObject().activeSelf(), c.skidding[i]) << "frame " << i;
        }
    }
}

// The rear starts and ends at the same limits: it skids below stiffness 0.5 and above speed 1, and
// the exact values do not count. The front has two torque limits. It starts above 10 below the
// brake power, so -10.0 starts it and -10.5 does not, but a running skid needs the full power, so
// -0.5 ends it.
INSTANTIATE_TEST_SUITE_P(
    Table, Skid,
    ::testing::Values(
        SkidCase{"rear starts below 0.5 above 1 kmh", false, {{0.6f, 20}, {0.49f, 20}}, {false, true}},
        SkidCase{"rear not at 0.5", false, {{0.5f, 20}}, {false}},
        SkidCase{"rear not at 1 kmh", false, {{0.3f, 1.0f}}, {false}},
        SkidCase{"rear ends at 0.5", false, {{0.3f, 20}, {0.49f, 20}, {0.5f, 20}}, {true, true, false}},
        SkidCase{"rear ends at 1 kmh", false, {{0.3f, 20}, {0.3f, 1.0f}}, {true, false}},
        SkidCase{"front starts 10 below the brake power", true, {{-10.5f, 20}, {-10.0f, 20}}, {false, true}},
        SkidCase{"front holds at the brake power", true, {{0.0f, 20}, {0.0f, 20}}, {true, true}},
        SkidCase{"front ends below the brake power", true, {{0.0f, 20}, {-0.5f, 20}}, {true, false}},
        SkidCase{"front ends at 1 kmh", true, {{0.0f, 20}, {0.0f, 1.0f}}, {true, false}}),
    CaseName<SkidCase>);

// Both shares are fractions: share of the base top speed, which sets PlayerSpeed, and rpmShare of
// the kit's rpm limit, which is the expected result.
struct ChainCase {
    const char* name;
    bool onGround;
    bool pedaling;
    float share;
    float rpmShare;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class Chain : public RideSoundTest, public ::testing::WithParamInterface<ChainCase> {};

// After one frame the engine-sound kit must carry the rpm, speed, pedal state and volume of the
// ride. The same bike is then crashed to see rpm, speed and volume multiplier drop to zero within
// the next frame.
TEST_P(Chain, RpmFollowsTheSpeedOnTheGroundAndThePedalsInTheAir) {
    const auto& c = GetParam();
    PlayerController& hub = Controlled();
    // The pedal controller would otherwise be free to change the flag during the step.
    Pedals(hub).SetEnabled(false);
    Pedals(hub).pedaling = c.pedaling;
    SetGround(hub, c.onGround);
    hub.PlayerSpeed = BaseMax(hub) * c.share;
    Step();
    engine::EngineSoundKit& kit = *Sounds(hub).engineSound;
    EXPECT_NEAR(kit.currentRpm(), kit.rpmLimit() * c.rpmShare, 1e-3f);
    EXPECT_FLOAT_EQ(kit.currentSpeed(), hub.PlayerSpeed);
    EXPECT_EQ(kit.gasPedal(), c.pedaling);
    EXPECT_FLOAT_EQ(kit.masterVolume(), SoundManager::fxVolume() * 0.4f);
    // Crashed, the chain is silent and still.
    hub.bicycleCode->crashed = true;
    Step();
    EXPECT_FLOAT_EQ(kit.currentRpm(), 0.0f);
    EXPECT_FLOAT_EQ(kit.currentSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(Sounds(hub).bikeChain->volumeMultiplier, 0.0f);
}

// On the ground the rpm share equals the speed share whether or not the rider pedals. Only
// pedalling in the air departs from it: at a quarter of the top speed the chain runs at its full
// limit.
INSTANTIATE_TEST_SUITE_P(Table, Chain,
                         ::testing::Values(ChainCase{"ground pedalling", true, true, 0.5f, 0.5f},
                                           ChainCase{"ground coasting", true, false, 0.25f, 0.25f},
                                           ChainCase{"air pedalling", false, true, 0.25f, 1.0f},
                                           ChainCase{"air coasting", false, false, 0.25f, 0.25f}),
                         CaseName<ChainCase>);

// The chain must be heard first, or the silence at the end would prove nothing.
TEST_F(RideSoundTest, TheChainIsSilentWhileTheBrakeSoundShows) {
    PlayerController& hub = Controlled();
    hub.PlayerSpeed = 20.0f;
    Step();
    EXPECT_GT(Sounds(hub).bikeChain->volumeMultiplier, 0.0f);
    engine::WheelFrictionCurve f = Rear(hub).sidewaysFriction();
    // Well under the rear's limit of 0.5 at a speed of 20, so the next frame starts a skid and
    // shows the brake sound.
    f.stiffness = 0.2f;
    Rear(hub).SetSidewaysFriction(f);
    Step();
    EXPECT_FLOAT_EQ(Sounds(hub).bikeChain->volumeMultiplier, 0.0f);
}

struct LandingCase {
    const char* name;
    float timeInAir;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class LandingSound : public RideSoundTest, public ::testing::WithParamInterface<LandingCase> {};

// The landing event is raised by hand with the row's time in air, so no jump has to be ridden and
// the sound is tested apart from the jump cycle.
TEST_P(LandingSound, FollowsTheTimeInAirAndPlaysOnce) {
    const auto& c = GetParam();
    PlayerController& hub = Controlled();
    // Set beforehand so that the check further down can see the landing clear it.
    Sounds(hub).useWindJumpCurve = true;
    Step();
    biker_logic_mecanim::OnPlayerLanded.Raise(hub, hub.transform().position(), c.timeInAir);
    Step();
    EXPECT_EQ(Played("landed"), 1);
    // The expected volume comes from the bike's own audio configuration, so retuning the curve
    // does not break the test.
    EXPECT_FLOAT_EQ(Sounds(hub).bikeLandedSound->volumeMultiplier,
                    Sounds(hub).audioConfigSO->GetLandSoundvolume(c.timeInAir));
    EXPECT_FALSE(Sounds(hub).useWindJumpCurve);
    // Thirty more frames would expose a landing that is kept and played again.
    Step(30);
    EXPECT_EQ(Played("landed"), 1) << "once";
}

INSTANTIATE_TEST_SUITE_P(Table, LandingSound,
                         ::testing::Values(LandingCase{"short hop", 0.2f}, LandingCase{"long jump", 1.5f},
                                           LandingCase{"very long", 4.0f}),
                         CaseName<LandingCase>);

// The event is shared by both bikes and names the one that landed. A count of 1 means only that
// one reacted; had the first bike answered too, it would be 2.
TEST_F(RideSoundTest, TheLandingOfAnotherBikeIsNotHeard) {
    PlayerController& hub = Controlled();
    // Spawned through HeldBike, since Controlled would lay the road a second time.
    PlayerController& other = HeldBike({6.0f, 1.0f, 0.0f});
    Step();
    biker_logic_mecanim::OnPlayerLanded.Raise(other, other.transform().position(), 1.0f);
    Step();
    // The other bike is controlled too (a single ride), and hears its own landing only.
    EXPECT_EQ(Played("landed"), 1);
    (void)hub;
}

// Three states in turn on one bike: on the ground, in the air without the jump curve, and in the
// air with it. The birds change to their air volume as soon as the ground is lost, while the wind
// keeps its ground curve until UseWindJumpCurve is called.
TEST_F(RideSoundTest, TheSurfacesFollowTheRideVolumeAndTheWindItsCurves) {
    PlayerController& hub = Controlled();
    hub.PlayerSpeed = 30.0f;
    Step();
    PlayerSoundController& sounds = Sounds(hub);
    const AudioConfigSO& audio = *sounds.audioConfigSO;
    EXPECT_FLOAT_EQ(sounds.rideVolume, 1.0f) << "a single ride is never finished";
    // The configuration computes these from the bike's state, so they are compared before the
    // ground flag changes.
    EXPECT_FLOAT_EQ(sounds.dirtSound->volumeMultiplier, audio.GetDirtSoundVolume(hub));
    EXPECT_FLOAT_EQ(sounds.woodSound->volumeMultiplier, audio.GetWoodSoundVolume(hub));
    EXPECT_FLOAT_EQ(sounds.enviroWind->volumeMultiplier, audio.GetEnviroWindVolume(hub));
    EXPECT_FLOAT_EQ(sounds.ambientBirds->volumeMultiplier, audio.GetAmbientBirdsVolume(hub));
    SetGround(hub, false);
    Step();
    EXPECT_FLOAT_EQ(sounds.enviroWind->volumeMultiplier, audio.GetEnviroWindVolume(hub)) << "no jump curve";
    EXPECT_FLOAT_EQ(sounds.ambientBirds->volumeMultiplier, audio.GetAmbientBirdsInAirVolume(hub));
    sounds.UseWindJumpCurve(true);
    Step();
    EXPECT_FLOAT_EQ(sounds.enviroWind->volumeMultiplier, audio.GetEnviroWindInAirVolume(hub));
    // The loops run, the wind among them.
    EXPECT_TRUE(sounds.enviroWind->customAudioSource->isPlaying());
    EXPECT_TRUE(sounds.dirtSound->customAudioSource->isPlaying());
    // A multiplier alone does not make a sound; this checks that some volume arrives at the
    // source.
    EXPECT_GT(Volume(sounds.enviroWind), 0.0f);
}

// Only the pedaling flag changes between the two frames, so the drop to zero cannot come from the
// speed.
TEST_F(RideSoundTest, PedallingSoundsOnlyWhileTheRiderPedals) {
    PlayerController& hub = Controlled();
    Pedals(hub).SetEnabled(false);
    hub.PlayerSpeed = 20.0f;
    Pedals(hub).pedaling = true;
    Step();
    EXPECT_FLOAT_EQ(Sounds(hub).pedalingVolumeMult, 1.0f);
    EXPECT_FLOAT_EQ(Sounds(hub).pedalingSound->volumeMultiplier,
                    Sounds(hub).audioConfigSO->GetPedalingVolume(hub));
    Pedals(hub).pedaling = false;
    Step();
    EXPECT_FLOAT_EQ(Sounds(hub).pedalingSound->volumeMultiplier, 0.0f);
}

// The bike is made the replayed one by an online game together with an identity that is not
// controlling. It is then driven for 120 frames and given a landing, which on a controlled bike
// would be heard.
TEST_F(RideSoundTest, TheReplayedBikeIsSilent) {
    FlatRoad();
    // A static flag that outlives this test's objects, hence the reset on the last line. The
    // checks before it are expectations, which do not leave the function when they fail, so the
    // reset is still reached.
    NetworkClient::IsOnlineGame = true;
    PlayerController& hub = content::SpawnBike({0.0f, 1.0f, 0.0f}, engine::Quaternion::identity());
    auto* identity = hub.gameObject().GetComponent<NetworkIdentity>();
    identity->isControlling = false;
    hub.networkIdentity = identity;
    hub.bicycleCode->SetEnabled(true);
    hub.input->Vertical = 0.9f;
    Step(120);
    EXPECT_FALSE(Sounds(hub).sounding());
    EXPECT_FALSE(Sounds(hub).soundsParent->activeSelf());
    biker_logic_mecanim::OnPlayerLanded.Raise(hub, hub.transform().position(), 1.0f);
    Step(10);
    EXPECT_TRUE(Audio().played().empty());
    NetworkClient::IsOnlineGame = false;
}

// Two players are removed and a third gets an unknown clip. Each must be reported by name, and the
// remaining sounds must keep playing.
TEST_F(RideSoundTest, AMissingSoundPlayerOrClipIsToldOnceAndSkipped) {
    FlatRoad();
    // Spawned directly because HeldBike runs two frames of start-up, and the sounds have to be
    // missing before the first of them.
    PlayerController& hub = content::SpawnBike({0.0f, 1.0f, 0.0f}, engine::Quaternion::identity());
    Sounds(hub).woodSound.Reset();
    Sounds(hub).bikeLandedSound.Reset();
    Sounds(hub).grassSound->clipNameToPlay = "no_such_clip";
    engine::LogCapture log;
    hub.PlayerSpeed = 20.0f;
    Step(30);
    biker_logic_mecanim::OnPlayerLanded.Raise(hub, hub.transform().position(), 1.0f);
    Step(30);
    // One error for each of the three faults, although 60 frames and a landing pass; a repeated
    // report would raise the count.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no sound player 'woodSound'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no sound player 'bikeLandedSound'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'grassSound' has no clip 'no_such_clip'"));
    EXPECT_EQ(Played("landed"), 0);
    EXPECT_TRUE(Sounds(hub).dirtSound->customAudioSource->isPlaying()) << "the others play on";
}

}  // namespace
