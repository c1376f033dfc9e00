/*
 * Checks the upload of a recorded ride: the exact text sent, and the silence when sending fails. A
 * helper builds one small ride from a bike object and its input, and both tests pass it to
 * SendBotRecordingData. The first sets the remote configuration beforehand, because the call takes
 * two of the payload's fields from there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/RideRecords.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/PlayerInputSample.h"
#include "game/ride/bike/PlayerInput.h"
#include "tests/game/backend/BackendTestSupport.h"

namespace {

using QEL::Firebase::Core::FbFunctions;

class RecordingCallsTest : public testing_support::BackendTest {
protected:
    // The ride of the shared example, built the way the recorder builds it: one input
    // change sampled from the bike's input at counter 0.02, one pose read from the bike.
    BotRecordingData ExampleRide() {
        engine::GameObject& bike = engine::GameObject::Create("bike");
        PlayerInput* input = bike.AddComponent<PlayerInput>();
        input->Vertical = 0.9f;
        input->Horizontal = -0.35f;
        // A turn of 90 degrees about the y axis has y and w both equal to sin 45°, about 0.7071.
        // The payload therefore ends the pose with "0","0.71","0","0.71" after the three position
        // values.
        bike.transform().SetPositionAndRotation(engine::Vector3(12.5f, 3.07f, -40.1f),
                                                engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));

        // The three arguments come out in the payload as mapId 4, championshipId 1 and rankPoints
        // 120.
        BotRecordingData ride(4, 1, 120);
        RecordingData update;
        update.inputData = SamplePlayerInput(*input);
        ride.AddPlayerData(update, 0.02f);
        ride.AddPlayerPos(PlayerPosAndRot::FromTransform(bike.transform()));
        ride.spawnPoint = 1;
        ride.botId = 57;
        ride.playerWon = true;
        return ride;
    }
};

TEST_F(RecordingCallsTest, TheUploadOfTheExampleRideIsTheSharedTextByteForByte) {
    FbRemoteConfig::botsConfig.bots_version = 3;
    FbRemoteConfig::botsConfig.override_slower_ride = 0;
    BotRecordingData ride = ExampleRide();
    ride.botsVersion = 99;  // whatever the caller left, the remote configuration's goes
    ride.overrideSlowerRide = 7;
    FbFunctions::SendBotRecordingData(ride);

    // Looked up without a Deliver: the call is recorded as soon as it is sent.
    ASSERT_EQ(Calls("AddBotRecordingDataV2").size(), 1u);
    EXPECT_EQ(Calls("AddBotRecordingDataV2")[0].payload,
              std::optional<std::string>(
                  R"({"inputData":[{"d":["0.9","-0.35","0","0","0","0","0.02"]}],)"
                  R"("playerPosData":[{"d":["12.5","3.07","-40.1","0","0.71","0","0.71"]}],)"
                  R"("currentParts":[],"partsLevels":[],"rankPoints":120,"championshipId":1,"mapId":4,)"
                  R"("spawnPoint":1,"botsVersion":3,"overrideSlowerRide":0,"botId":57,"playerWon":true,)"
                  R"("facebookData":{"id":"","name":""}})"));
    // The configured values are written into the caller's own ride and not just into the text, so
    // 99 and 7 are gone afterwards.
    EXPECT_EQ(ride.botsVersion, 3);
    EXPECT_EQ(ride.overrideSlowerRide, 0);
}

TEST_F(RecordingCallsTest, AFailedUploadShowsNothingRaisesNothingAndIsNotRetried) {
    rig->backend->On("AddBotRecordingDataV2").Fault();
    BotRecordingData ride = ExampleRide();
    // Has to exist before the call, so that a warning or error logged at any point of the failure
    // is counted.
    engine::LogCapture log;
    FbFunctions::SendBotRecordingData(ride);
    Deliver();
    // Ten more steps after the failure has been delivered give a retry the chance to show up as a
    // second call.
    Step(10);
    EXPECT_EQ(Calls("AddBotRecordingDataV2").size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
