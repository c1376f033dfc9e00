#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/data/RideRecords.h"
#include "game/duel/InputEntryCursor.h"
#include "game/duel/match/GameState.h"
#include "game/duel/match/MatchRecords.h"

namespace engine {
class Rigidbody;
class Text;
}  // namespace engine

class PlayerController;
class PlayerInput;
class BikerTextureSetter;
class NetworkIdentity;
class SavePlayerRide;

// The duel's record on every duel bike. On the player's own bike it samples the input in
// each physics step and hands changes and poses to the recorder. On the opponent's bike
// it replays the opponent's recording: the input change in effect at the replay time,
// pose targets at the recorder's pace with a gentle pull towards them, the opponent's race
// time, the end at the finish line or the last pose, and a jump to where real time says
// when the application regains focus.
class PlayerData : public engine::Behaviour {
public:
    // The share of the way to the pose target the opponent's body moves in one step.
    static constexpr float kPullFactor = 0.033f;

    engine::Handle<PlayerController> playerController;
    engine::Handle<BikerTextureSetter> bikerTextureSetter;
    // This is the player's own bike.
    bool isControling = false;
    // The player carried: id, name and start position.
    Player info;
    // This bike's current ride state.
    RecordingData data;
    engine::Handle<PlayerInput> playerInput;
    engine::Handle<SavePlayerRide> savePlayerRide;
    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::Text> playerName;
    engine::Handle<NetworkIdentity> networkIdentity;
    // A pose target is set.
    bool canUpdatePos = false;
    engine::Vector3 destinationPos;
    engine::Quaternion destinationRot;
    // Seconds since the last pose step.
    float updatePlayerPosCounter = 0.0f;
    // Real time at the race start, and when the race time began to count.
    std::optional<double> gameStartTime;
    std::optional<double> gameStartTimeToCountScore;
    // This bike replays a recording.
    bool isBot = false;
    // The race has started for this bike.
    bool canUpdateInput = false;
    // Replay time: seconds of physics steps since the race start.
    float botTimer = 0.0f;
    // The opponent's race time, seconds of physics steps.
    float botScore = 0.0f;
    // The next pose target of the replay.
    int currentPosIndex = 0;
    // The summary has the opponent's time.
    bool botTimeSaved = false;
    // The race time counts (the track has loaded).
    bool gameFinished = false;
    // The upload was asked for, with the duel's outcome.
    bool canSendBotData = false;
    bool playerWonMatch = false;

    // Called for every spawned bike before its components start: the player carried,
    // whether it replays the recording, its look and its name label; an opponent's
    // recording has its input changes read here, so the race reads no text. The match
    // events are joined here rather than at start: the clock's zero tick comes right
    // after the spawns, before any bike has started, and starts the opponent's race time.
    void Initialize(const Player& player, bool bot);

    // In a single ride the bike is neither recorded nor replayed: the record switches
    // itself off and hides the name label.
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    // Match events.
    void OnGameStateChanged(GameState state);
    void GameStarted();
    // A tick of the race clock; the one of exactly 0 (the track has loaded) starts the count.
    void GameTimerTick(float time);
    // A live peer's state and pose: nothing raises them in a duel against a recording.
    void OnUpdatePlayer(const RecordingData& update);
    void OnUpdatePlayerPos(const PlayerPosAndRot& pose);

    // The summary's result: the player won or lost; the upload follows in the next step.
    void SendBotDataFlag(bool playerWon);
    void SetDestinationPosAndRot(const PlayerPosAndRot& pose);

    // One physics step of the player's own bike. `report` is the match client's answer
    // to the bike's current state: whether it differs from the last state reported.
    void RecordingStep(const std::function<bool(const RecordingData&)>& report);
    // One physics step of the opponent's bike.
    void ReplayStep();
    // The pull towards the pose target, on every bike but the own one.
    void PullTowardsTarget();
    // Puts the opponent where real time says, after the application had no focus.
    void RecalculateBotData();

    // The pose interval the physics step gives: the first whole number of steps that
    // reaches the match's pose interval, times the step (0.04 s at 0.02 s steps).
    static float PoseStepInterval(float fixedDeltaTime);

private:
    const BotRecordingData* Recording() const;
    void ApplyEntryAt(float t);

    // The first step of a race writes its entry whatever the match client answers.
    bool firstEntryWritten_ = false;
    InputEntryCursor entries_;
    // The recording's entry applied last: a restart entry asks the track once, when it
    // comes into effect.
    std::optional<std::size_t> appliedEntry_;
    engine::SubscriptionBag subscriptions_;
};
