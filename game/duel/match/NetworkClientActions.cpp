/*
 * Holds the match events in one shared hub and turns requests into NetworkClient state changes.
 * The accessors return references into the hub, so raisers and listeners meet on the same event
 * objects. Joining leads to WaitForPlayersToAccept, accepting to WaitForPlayersToLoadGame, a
 * loaded level to BeforeStartCountdown and a finished ride sample to GameFinished. The last
 * accepted sample stays in dataSent, against which the next one is compared.
 */
#include "game/duel/match/NetworkClientActions.h"

#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"

RecordingData NetworkClientActions::dataSent;

namespace {
// Without this reset the first sample of a new engine would be compared with the last one of the
// previous run.
[[maybe_unused]] const bool dataSentReset =
    engine::RegisterStaticReset([] { NetworkClientActions::dataSent = RecordingData{}; });
}  // namespace

namespace {

struct Hub {
    engine::Event<int> updateOnlineCount;
    engine::Event<> playerJoinedGame;
    engine::Event<const OpponentInfo&> foundOpponent;
    engine::Event<GameState> gameStateChanged;
    engine::Event<const std::string&> disconnectedFromServer;
    engine::Event<const Player&, bool> spawnPlayer;
    engine::Event<engine::GameObject&> playerSpawned;
    engine::Event<const std::string&> revivePlayer;
    engine::Event<const std::string&> playerLeftGame;
    engine::Event<int> updateGameAcceptTimer;
    engine::Event<int> updateGameStartTimer;
    engine::Event<int> updateGameLoadTimer;
    engine::Event<const RecordingData&> updatePlayer;
    engine::Event<const PlayerPosAndRot&> updatePlayerPos;
    engine::Event<const MatchResults&> getMatchResults;
    engine::Event<float> updateGameTimer;
    engine::Event<const std::string&> setPlayerName;
    engine::Event<> lostConnection;
    engine::Event<> connected;
};

// Built on the first call, so the events exist even for a caller that runs during another source
// file's static initialisation.
Hub& TheHub() {
    static Hub hub;
    // Assigning an event empties it: a new engine starts with no listeners.
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { hub = Hub{}; });
    // The reset assigns into this same object, so a reference obtained earlier stays valid but has
    // lost its listeners.
    return hub;
}

}  // namespace

engine::Event<int>& NetworkClientActions::OnUpdateOnlineCount() { return TheHub().updateOnlineCount; }
engine::Event<>& NetworkClientActions::OnPlayerJoinedGame() { return TheHub().playerJoinedGame; }
engine::Event<const OpponentInfo&>& NetworkClientActions::OnFoundOpponent() { return TheHub().foundOpponent; }
engine::Event<GameState>& NetworkClientActions::OnGameStateChanged() { return TheHub().gameStateChanged; }
engine::Event<const std::string&>& NetworkClientActions::OnDisconnectedFromServer() {
    return TheHub().disconnectedFromServer;
}
engine::Event<const Player&, bool>& NetworkClientActions::OnSpawnPlayer() { return TheHub().spawnPlayer; }
engine::Event<engine::GameObject&>& NetworkClientActions::OnPlayerSpawned() { return TheHub().playerSpawned; }
engine::Event<const std::string&>& NetworkClientActions::OnRevivePlayer() { return TheHub().revivePlayer; }
engine::Event<const std::string&>& NetworkClientActions::OnPlayerLeftGame() {
    return TheHub().playerLeftGame;
}
engine::Event<int>& NetworkClientActions::OnUpdateGameAcceptTimer() { return TheHub().updateGameAcceptTimer; }
engine::Event<int>& NetworkClientActions::OnUpdateGameStartTimer() { return TheHub().updateGameStartTimer; }
engine::Event<int>& NetworkClientActions::OnUpdateGameLoadTimer() { return TheHub().updateGameLoadTimer; }
engine::Event<const RecordingData&>& NetworkClientActions::OnUpdatePlayer() { return TheHub().updatePlayer; }
engine::Event<const PlayerPosAndRot&>& NetworkClientActions::OnUpdatePlayerPos() {
    return TheHub().updatePlayerPos;
}
engine::Event<const MatchResults&>& NetworkClientActions::OnGetMatchResults() {
    return TheHub().getMatchResults;
}
engine::Event<float>& NetworkClientActions::OnUpdateGameTimer() { return TheHub().updateGameTimer; }
engine::Event<const std::string&>& NetworkClientActions::OnSetPlayerName() { return TheHub().setPlayerName; }
engine::Event<>& NetworkClientActions::OnLostConnection() { return TheHub().lostConnection; }
engine::Event<>& NetworkClientActions::OnConnected() { return TheHub().connected; }

void NetworkClientActions::OnJoinGame(int /*championshipId*/, int /*mapId*/) {
    // A join during a duel is ignored, which keeps the running duel's state and clock;
    // playerLeftGame clears the flag for the next one.
    if (NetworkClient::IsConnectedToGame) return;
    NetworkClient::playerJoinedGame();
}

void NetworkClientActions::OnAcceptGame(const Player& /*player*/) {
    // Entering this state marks the ride as a duel and, in booster mode, already starts the
    // countdown while the map loads.
    NetworkClient::updateGameState(GameState::WaitForPlayersToLoadGame);
}

void NetworkClientActions::OnLevelLoaded() {
    // A level loaded outside a duel must not spawn the duel's player or start its countdown.
    if (!NetworkClient::IsConnectedToGame) return;
    NetworkClient::updateGameState(GameState::BeforeStartCountdown);
    // Raised directly, because UpdateGameTimer raises nothing before GameStarted and the clock's
    // listeners would otherwise get no zero here.
    NetworkClient::updateGameTimer(0.0f);
}

bool NetworkClientActions::UpdatePlayerData(const RecordingData& data) {
    // A change of isFinished gets through even when the input reports nothing new, so the finish
    // is not lost on a bike whose input stays the same.
    if (!data.inputData.CanUpdateData(dataSent.inputData) && data.isFinished == dataSent.isFinished)
        return false;
    RecordingData sent;
    sent.isFinished = data.isFinished;
    sent.inputData = data.inputData;
    // Only the stored copy is rounded, so 1.237 is kept as 1.24 and the next sample is compared
    // with that; the caller's data stays as it was.
    sent.inputData.v = engine::RoundHalfEven(sent.inputData.v, 2);
    dataSent = std::move(sent);
    // Comes after dataSent is replaced, so listeners of the finish that read it find the finishing
    // sample.
    if (dataSent.isFinished) NetworkClient::updateGameState(GameState::GameFinished);
    return true;
}
