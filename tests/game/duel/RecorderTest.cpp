#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/json/Json.h"
#include "game/core/data/RecordingReader.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/match/NetworkClientActions.h"
#include "tests/game/duel/DuelTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

struct RecorderCase {
    const char* name;
    bool record = true;
    // The opponent's recording: none, or one with this botId.
    std::optional<int> opponentBotId = 57;
    // Steering per step: steady, or a tilt that changes every step.
    bool tilt = false;
    bool won = true;
    int resultCalls = 1;
    // The hub's last state is left over from an abandoned duel equal to the first input.
    bool carryOver = false;

    bool uploads = true;
    int botId = 57;
};

using RecorderTest = duel_test::DuelTest;

void PrintTo(const RecorderCase& c, std::ostream* os) { *os << c.name; }

class RecorderTable : public duel_test::DuelTest, public testing::WithParamInterface<RecorderCase> {};

// Rides 100 steps (2 s), finishes, rides 5 steps more, then gets the summary's result.
TEST_P(RecorderTable, RecordsTheRideAndUploadsItOnceWhenItShould) {
    const RecorderCase& c = GetParam();
    FbRemoteConfig::botsConfig.bots_version = 3;
    Entry(c.record);
    if (c.opponentBotId) {
        controller->botData.emplace(4, 1, 300);
        controller->botData->botId = *c.opponentBotId;
    }
    PlayerData& own = DuelBike(true);
    SavePlayerRide& recorder = *own.savePlayerRide;
    PlayerInput& input = *own.playerInput;
    // The match client keeps the last state it reported from one duel to the next.
    if (c.carryOver) NetworkClientActions::dataSent.inputData.v = 1.0f;
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (c.tilt) input.Horizontal = 0.3f + 0.001f * static_cast<float>(i % 50);
            own.FixedUpdate();
            recorder.FixedUpdate();
        }
    };

    input.Vertical = c.carryOver ? 1.0f : 0.0f;
    NetworkClientActions::OnGameStateChanged().Raise(GameState::GameStarted);
    step(100);
    own.data.isFinished = true;
    step(5);
    for (int i = 0; i < c.resultCalls; ++i) {
        MatchFinishedPopup::OnSendBotData.Raise(c.won);
        step(1);
    }
    step(3);

    EXPECT_TRUE(recorder.finished);
    const auto calls = Calls("AddBotRecordingDataV2");
    ASSERT_EQ(calls.size(), c.uploads ? 1u : 0u);
    if (!c.record) {
        EXPECT_FALSE(recorder.botRecordingData.has_value());
        return;
    }
    const BotRecordingData& ride = *recorder.botRecordingData;
    // Steady input: the starting state, then the finish; tilt: a change in nearly every step.
    if (c.tilt)
        EXPECT_GE(ride.inputData.size(), 100u);
    else
        EXPECT_EQ(ride.inputData.size(), 2u);
    EXPECT_EQ(ride.inputData.front().GetTime(), 0.0f);
    EXPECT_EQ(ride.inputData.front().d[0], c.carryOver ? "1" : "0");
    // A pose in every second step from the third on (the counter starts at the race
    // start), up to the upload in step 106.
    EXPECT_EQ(ride.playerPosData.size(), 52u);
    if (!c.uploads) return;
    auto sent = RecordingReader::Read(*calls[0].payload, RecordingReader::Request{1, 4});
    ASSERT_TRUE(sent.ride) << sent.reason;
    EXPECT_EQ(sent.ride->botId, c.botId);
    EXPECT_EQ(sent.ride->playerWon, c.won);
    EXPECT_EQ(sent.ride->spawnPoint, 0);
    EXPECT_EQ(sent.ride->rankPoints, 120);
    EXPECT_EQ(sent.ride->botsVersion, 3);
    EXPECT_EQ(sent.ride->inputData.size(), ride.inputData.size());
}

INSTANTIATE_TEST_SUITE_P(
    Recorder, RecorderTable,
    testing::Values(RecorderCase{.name = "no input change"}, RecorderCase{.name = "tilt", .tilt = true},
                    RecorderCase{.name = "not recorded", .record = false, .uploads = false},
                    RecorderCase{.name = "opponent not to be uploaded against", .opponentBotId = -1, .uploads = false},
                    RecorderCase{.name = "no opponent recording", .opponentBotId = std::nullopt, .botId = 0},
                    RecorderCase{.name = "won", .won = true}, RecorderCase{.name = "lost", .won = false},
                    RecorderCase{.name = "result twice", .resultCalls = 2},
                    RecorderCase{.name = "abandoned duel carry over", .carryOver = true}),
    testing_support::CaseName());

TEST_F(RecorderTest, NothingIsRecordedBeforeTheRaceStartsNorUploadedBeforeTheFinish) {
    Entry(true);
    PlayerData& own = DuelBike(true);
    own.FixedUpdate();
    EXPECT_TRUE(own.savePlayerRide->botRecordingData->inputData.empty());
    own.GameStarted();
    own.SendBotDataFlag(true);
    own.FixedUpdate();
    EXPECT_FALSE(own.savePlayerRide->finished);
    EXPECT_EQ(Calls("AddBotRecordingDataV2").size(), 0u);
    EXPECT_EQ(own.savePlayerRide->botRecordingData->inputData.size(), 1u);
}

TEST_F(RecorderTest, ARideOutgrowingTheReadersLimitsIsNotUploaded) {
    Entry(true);
    PlayerData& own = DuelBike(true);
    SavePlayerRide& recorder = *own.savePlayerRide;
    recorder.GameStarted();
    RecordingData update;
    for (std::size_t i = 0; i <= RecordingReader::kMaxEntries; ++i) recorder.AddPlayerData(update);
    EXPECT_TRUE(recorder.overflowed());
    EXPECT_EQ(recorder.botRecordingData->inputData.size(), RecordingReader::kMaxEntries);
    update.isFinished = true;
    recorder.SendPlayerDataIfCan(update, true);
    EXPECT_TRUE(recorder.finished);
    EXPECT_EQ(Calls("AddBotRecordingDataV2").size(), 0u);
}

TEST_F(RecorderTest, ASingleRideSwitchesTheRecordOff) {
    NetworkClient::IsOnlineGame = false;
    PlayerData& bike = DuelBike(false);
    Step();
    EXPECT_TRUE(bike.isControling);
    EXPECT_FALSE(bike.enabled());
}

}  // namespace
