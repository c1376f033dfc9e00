// The fall: the rider's bones posed onto a spawned ragdoll, the rider hidden, the bike
// crashed; once per rider, and a restart does not bring the rider back.
#include <gtest/gtest.h>

#include "content/prefabs/RiderParts.h"
#include "engine/core/Find.h"
#include "tests/game/ride/rider/RiderTestSupport.h"

namespace {

using namespace ride_test;

// The ragdolls in the scene (the rider model's own bone list aside).
std::vector<RagdollObjects*> Ragdolls(PlayerController& hub) {
    std::vector<RagdollObjects*> out;
    for (RagdollObjects* r : engine::FindObjectsOfType<RagdollObjects>(true))
        if (r != Rider(hub).playerRagdollObjects.Get()) out.push_back(r);
    return out;
}

// One call to CreateRagDoll is checked for everything it has to do: spawn and pose the doll, hide
// the model, and crash the bike. A second call then checks that none of it is repeated in the
// scene.
TEST_F(HeldBikeTest, TheFallPosesARagdollOnceHidesTheRiderAndCrashesTheBike) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    biker_logic_mecanim& rider = Rider(hub);
    RagdollObjects& own = *rider.playerRagdollObjects;
    auto bones = own.Bones();
    // Each bone gets a pitch of its own, 5 degrees for bone 0, 10 for bone 1 and so on, so a pose
    // copied to the wrong bone or left at the default fails the comparison below.
    for (std::size_t i = 0; i < bones.size(); ++i)
        bones[i]->SetLocalRotation(engine::Quaternion::Euler(5.0f * static_cast<float>(i + 1), 3.0f, -2.0f));

    rider.CreateRagDoll();
    auto dolls = Ragdolls(hub);
    // An assertion rather than an expectation, because dolls[0] is read next and an empty list
    // would make that an out-of-range access.
    ASSERT_EQ(dolls.size(), 1u);
    auto copied = dolls[0]->Bones();
    // Bones are matched by index, so both lists have to hold the same bones in the same order.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        ASSERT_NE(copied[i], nullptr);
        EXPECT_EQ(copied[i]->localRotation(), bones[i]->localRotation()) << "bone " << i;
    }
    EXPECT_EQ(dolls[0]->transform().position(), rider.transform().position());
    EXPECT_FALSE(own.gameObject().activeSelf());
    EXPECT_TRUE(rider.ragdollLaunched);
    EXPECT_TRUE(hub.bicycleCode->crashed);
    EXPECT_EQ(Body(hub).centerOfMass(), engine::Vector3(0.0f, -0.2f, 0.0f));

    rider.CreateRagDoll();
    EXPECT_EQ(Ragdolls(hub).size(), 1u) << "at most once";
}

// The crash flag belongs to the bike and the launch flag to the rider; a restart resets the first
// and leaves the second.
TEST_F(HeldBikeTest, ARestartClearsTheCrashButKeepsTheRagdoll) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    biker_logic_mecanim& rider = Rider(hub);
    rider.CreateRagDoll();
    // HeldBike switched the bicycle code off, so it goes back on before the restart is requested
    // and the step is run.
    hub.bicycleCode->SetEnabled(true);
    hub.input->restartBike = true;
    OneStep();
    EXPECT_FALSE(hub.bicycleCode->crashed);
    EXPECT_TRUE(rider.ragdollLaunched);
    EXPECT_FALSE(rider.playerRagdollObjects->gameObject().activeSelf());
    EXPECT_EQ(Ragdolls(hub).size(), 1u);
    // With ragdollLaunched still set, even a fall after the restart adds no second doll.
    rider.CreateRagDoll();
    EXPECT_EQ(Ragdolls(hub).size(), 1u);
}

// Only the doll depends on the template. Hiding the model and crashing the bike must happen
// without it, with an error in the log.
TEST_F(HeldBikeTest, WithoutARagdollTemplateTheFallStillHidesTheRiderAndCrashes) {
    FlatRoad();
    PlayerController& hub = HeldBike();
    biker_logic_mecanim& rider = Rider(hub);
    rider.ragDoll.reset();
    // The capture has to exist before the call, or the error it logs would be missed.
    engine::LogCapture log;
    rider.CreateRagDoll();
    EXPECT_TRUE(Ragdolls(hub).empty());
    EXPECT_FALSE(rider.playerRagdollObjects->gameObject().activeSelf());
    EXPECT_TRUE(hub.bicycleCode->crashed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no ragdoll template"));
    // The rider component itself goes on.
    EXPECT_TRUE(rider.isActiveAndEnabled());
}

// The prefab is looked up by path and instantiated without a bike, so a list entry left unset
// shows up here and not first in a fall.
TEST_F(HeldBikeTest, TheRagdollTemplateIsAResource) {
    content::RegisterPrefabs();
    const engine::Prefab* prefab = engine::FindPrefabResource(content::kRiderRagdollPrefabPath);
    ASSERT_NE(prefab, nullptr);
    engine::GameObject& doll = engine::Instantiate(*prefab);
    auto* bones = doll.GetComponent<RagdollObjects>();
    ASSERT_NE(bones, nullptr);
    for (engine::Transform* bone : bones->Bones()) EXPECT_NE(bone, nullptr);
}

}  // namespace
