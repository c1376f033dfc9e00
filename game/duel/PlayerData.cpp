/*
 * Drives one duel bike in physics steps, in a role that Initialize settles. The own bike samples
 * its input, reports it and hands changed states and timed poses to the recorder; a replayed bike
 * feeds recorded inputs to its PlayerInput and is drawn towards recorded poses. The race start and
 * the clock's zero tick only set flags and times that later steps act on, and neither sampling nor
 * replay advances before GameStarted. botTimer, currentPosIndex and the entry cursor make up the
 * replay position, which RecalculateBotData sets anew from real time when focus returns.
 */
#include "game/duel/PlayerData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/core/data/Prefs.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerInputSample.h"
#include "game/duel/SavePlayerRide.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/menus/tutorial/MainTutorialController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/rider/BikerTextureSetter.h"
#include "game/ride/track/GameController.h"

namespace {
// Real time runs on while physics steps stand still, which lets RecalculateBotData measure how far
// the replay has fallen behind.
double Now() { return engine::Time::realtimeSinceStartup(); }
constexpr float kPoseInterval = NetworkClient::UPDATE_PLAYER_POS_INTERVAL;

// A tutorial step holds the game: the bikes' records stand still, their counters included.
bool TutorialHoldsGame() {
    const MainTutorialController* tutorial = MainTutorialController::instance.Get();
    return tutorial && tutorial->GamePaused();
}
}  // namespace

float PlayerData::PoseStepInterval(float fixedDeltaTime) {
    // Written as a negation so that NaN is caught along with zero and negative steps; with any of
    // these the loop below would never reach the interval.
    if (!(fixedDeltaTime > 0.0f)) return kPoseInterval;
    // The counter as the steps add to it, so that float sums round as they do in a race.
    float counter = 0.0f;
    int steps = 0;
    while (counter < kPoseInterval) {
        counter += fixedDeltaTime;
        ++steps;
    }
    return static_cast<float>(steps) * fixedDeltaTime;
}

void PlayerData::Initialize(const Player& player, bool bot) {
    isBot = bot;
    // Clearing first keeps a second Initialize from leaving two sets of handlers on the bike.
    subscriptions_.Clear();
    subscriptions_ += NetworkClientActions::OnUpdatePlayer().Subscribe(
        [this](const RecordingData& update) { OnUpdatePlayer(update); });
    subscriptions_ += NetworkClientActions::OnUpdatePlayerPos().Subscribe(
        [this](const PlayerPosAndRot& pose) { OnUpdatePlayerPos(pose); });
    subscriptions_ += NetworkClientActions::OnGameStateChanged().Subscribe(
        [this](GameState state) { OnGameStateChanged(state); });
    subscriptions_ +=
        NetworkClientActions::OnUpdateGameTimer().Subscribe([this](float time) { GameTimerTick(time); });
    // Settled before the branches below, which depend on it. A bike without an identity counts as
    // an opponent's.
    isControling = networkIdentity && networkIdentity->isControlling;
    if (bikerTextureSetter) bikerTextureSetter->SetTexture(isControling);
    info = player;
    if (playerName) playerName->SetText(isControling ? "You" : info.name);
    // Only the own bike listens, since RecordingStep is where the upload request is carried out.
    if (isControling)
        subscriptions_ +=
            MatchFinishedPopup::OnSendBotData.Subscribe([this](bool won) { SendBotDataFlag(won); });
    if (!isControling) {
        if (const BotRecordingData* recording = Recording()) {
            // The returned values are dropped; what counts is that each entry has been read once
            // before the race.
            for (const PlayerInputDataTime& entry : recording->inputData) {
                entry.GetTime();
                entry.GetInput();
            }
            // The cursor and the last applied index belong to one recording and are renewed
            // together: a leftover index could make a new recording's entry look already applied.
            entries_ = InputEntryCursor(recording->inputData);
            appliedEntry_.reset();
        }
    }
}

// The pointer leads into the controller's optional, so callers fetch it anew in each call instead
// of keeping it. Null means there is no controller or no recording.
const BotRecordingData* PlayerData::Recording() const {
    OnlineGameController* controller = OnlineGameController::Instance.Get();
    return controller && controller->botData ? &*controller->botData : nullptr;
}

// The handlers capture a bare this, so they must be gone before the object is.
void PlayerData::OnDestroy() { subscriptions_.Clear(); }

void PlayerData::OnGameStateChanged(GameState state) {
    if (state == GameState::GameStarted) GameStarted();
}

void PlayerData::OnUpdatePlayer(const RecordingData& update) {
    if (update.id != info.id) return;
    // The record is replaced on the own bike too; only passing the input on is held back there.
    data = update;
    if (isControling || !playerInput) return;
    // The restart flag puts the bike back onto the track in the physics step.
    playerInput->UpdateInput(update.inputData);
}

void PlayerData::OnUpdatePlayerPos(const PlayerPosAndRot& pose) {
    if (pose.GetId() != info.id || isControling) return;
    SetDestinationPosAndRot(pose);
}

void PlayerData::GameStarted() {
    canUpdateInput = true;
    gameStartTime = Now();
    firstEntryWritten_ = false;
    if (!isControling) {
        botScore = 0.0f;
        // Replaces the origin that an earlier zero tick may have set. This matches botScore, which
        // grows only in replay steps and so cannot count before the race start either.
        gameStartTimeToCountScore = Now();
    }
}

void PlayerData::GameTimerTick(float time) {
    // The flag latches, so a second zero tick does not move the origin.
    if (time == 0.0f && !gameFinished) {
        gameFinished = true;
        gameStartTimeToCountScore = Now();
    }
}

void PlayerData::SendBotDataFlag(bool playerWon) {
    playerWonMatch = playerWon;
    canSendBotData = true;
}

void PlayerData::SetDestinationPosAndRot(const PlayerPosAndRot& pose) {
    destinationRot = pose.GetRot();
    destinationPos = pose.GetPos();
    canUpdatePos = true;
}

void PlayerData::Start() {
    if (NetworkClient::IsOnlineGame) return;
    // Besides marking the bike as the player's, this makes OnApplicationFocus return early in a
    // single ride.
    isControling = true;
    SetEnabled(false);
    if (playerName) playerName->gameObject().SetActive(false);
}

void PlayerData::FixedUpdate() {
    if (TutorialHoldsGame()) return;
    if (isControling) {
        RecordingStep(NetworkClientActions::UpdatePlayerData);
        return;
    }
    // Replay comes first, so a target chosen in this step is already pulled towards in the same
    // step. An opponent that is not a bot gets its targets from OnUpdatePlayerPos alone.
    if (isBot) ReplayStep();
    PullTowardsTarget();
}

void PlayerData::RecordingStep(const std::function<bool(const RecordingData&)>& report) {
    if (!canUpdateInput) return;
    if (playerInput) data.inputData = SamplePlayerInput(*playerInput);
    const bool changed = report(data);
    SavePlayerRide* recorder = savePlayerRide.Get();
    // The first step writes the starting state even when the match client had seen it
    // already (its last state outlives an abandoned duel): without it the replay would
    // take a later entry from the start.
    if (recorder && (changed || !firstEntryWritten_)) recorder->AddPlayerData(data);
    firstEntryWritten_ = true;
    // The counter is tested before this step's time is added. With 0.02 s steps and a pose every
    // 0.04 s it reads 0, 0.02, 0.04, so the first pose is written in the third step and then in
    // every second one.
    if (updatePlayerPosCounter >= kPoseInterval) {
        if (recorder) recorder->AddPlayerPosAndRot(PlayerPosAndRot::FromTransform(gameObject().transform()));
        updatePlayerPosCounter = 0.0f;
    }
    // Placed after the state and pose of this step, so the recorder has both before it is asked to
    // send. The request is dropped even without a recorder, so it is acted on once.
    if (canSendBotData) {
        if (recorder) recorder->SendPlayerDataIfCan(data, playerWonMatch);
        canSendBotData = false;
    }
    updatePlayerPosCounter += engine::Time::fixedDeltaTime();
}

void PlayerData::ApplyEntryAt(float t) {
    const BotRecordingData* recording = Recording();
    if (!recording || !playerInput) return;
    const std::optional<std::size_t> index = entries_.EntryAt(t);
    // The cursor was built from the recording held at Initialize, while this one was fetched just
    // now, so the index is checked against the current size.
    if (!index || *index >= recording->inputData.size()) return;
    const PlayerInputData& input = recording->inputData[*index].GetInput();
    // A restart entry puts the bike back onto the track in every step it is in effect:
    // the physics carries out the restart flag it sets. When the entry comes into effect
    // the track puts the bike back on the course, as it did the recorded bike.
    const bool entered = !appliedEntry_ || *appliedEntry_ != *index;
    appliedEntry_ = *index;
    playerInput->UpdateInput(input);
    // An entry in effect for ten steps passes its input on ten times but asks the track for a
    // restart once.
    if (entered && input.r == 1) {
        GameController* track = GameController::Instance();
        PlayerController* hub = playerController.Get();
        if (track && hub) track->RestartPlayer(*hub);
    }
}

void PlayerData::ReplayStep() {
    const float dt = engine::Time::fixedDeltaTime();
    if (data.isFinished) {
        // The finished branch runs in every later step, so this latch keeps the summary at the
        // clock value of the first one.
        if (!botTimeSaved) {
            OnlineGameController* controller = OnlineGameController::Instance.Get();
            MatchFinishedPopup::UpdateBotTime(
                engine::NumberFormat::ToString(controller ? controller->gameTime : 0.0f));
            botTimeSaved = true;
        }
        if (playerInput) playerInput->UpdateInput(PlayerInputData(true));
        return;
    }
    if (!canUpdateInput) return;
    const BotRecordingData* recording = Recording();
    const int poses = recording ? static_cast<int>(recording->playerPosData.size()) : 0;
    // Tested and advanced as in RecordingStep, so with equal step lengths the first pose becomes
    // the target as many steps after the start as it took to be written.
    if (updatePlayerPosCounter >= kPoseInterval) {
        if (poses > 0) {
            currentPosIndex = std::clamp(currentPosIndex, 0, poses - 1);
            SetDestinationPosAndRot(recording->playerPosData[static_cast<std::size_t>(currentPosIndex)]);
            currentPosIndex = std::min(currentPosIndex + 1, poses - 1);
        }
        updatePlayerPosCounter = 0.0f;
    }
    ApplyEntryAt(botTimer);
    if (gameFinished) botScore += dt;
    botTimer += dt;
    updatePlayerPosCounter += dt;
    // A recording without poses does not end here; its finish has to be set from outside this
    // method.
    if (poses > 0 && currentPosIndex == poses - 1) data.isFinished = true;
}

void PlayerData::PullTowardsTarget() {
    if (!canUpdatePos || !rb) return;
    const engine::Vector3 p = rb->position();
    // The share is per step, not per second, so the pull's speed depends on the step length. From
    // 10 units away the body moves 0.33, then about 0.32 of the remaining 9.67, slowing down
    // without overshooting.
    rb->SetPosition(p + (destinationPos - p) * kPullFactor);
    rb->SetRotation(engine::Quaternion::LerpUnclamped(rb->rotation(), destinationRot, kPullFactor));
}

void PlayerData::OnApplicationFocus(bool focused) {
    if (!focused || isControling) return;
    const auto& profile = QEL::Firebase::Prefs::data;
    if (profile && profile->mvpTutorialCompleted) RecalculateBotData();
}

void PlayerData::RecalculateBotData() {
    // Both times are needed, so nothing is moved before the race has started.
    if (!gameStartTime || !gameStartTimeToCountScore) return;
    const double now = Now();
    botScore = static_cast<float>(now - *gameStartTimeToCountScore);
    botTimer = static_cast<float>(now - *gameStartTime);
    const BotRecordingData* recording = Recording();
    const int poses = recording ? static_cast<int>(recording->playerPosData.size()) : 0;
    if (poses > 0) {
        // Poses are written once per pose step, not once per kPoseInterval.
        const float interval = PoseStepInterval(engine::Time::fixedDeltaTime());
        // With a pose every 0.04 s, a botTimer of 1.01 s gives 25.25 and so pose 25. The clamp
        // works on the double, before the cast, so a very long absence lands on the last pose
        // instead of overflowing the int.
        const double index = std::trunc(static_cast<double>(botTimer) / interval);
        currentPosIndex = static_cast<int>(std::clamp(index, 0.0, static_cast<double>(poses - 1)));
        SetDestinationPosAndRot(recording->playerPosData[static_cast<std::size_t>(currentPosIndex)]);
    }
    // Only the entry in effect at the new time is applied; restarts that were passed over in
    // between are not made up for.
    ApplyEntryAt(botTimer);
    // Comes after the entry, because a restart may move the bike and the recorded pose has to win.
    // The body is set straight onto the target here, since the gentle pull would take many steps
    // to close the gap.
    if (canUpdatePos && rb) {
        rb->SetPosition(destinationPos);
        rb->SetRotation(destinationRot);
    }
}
