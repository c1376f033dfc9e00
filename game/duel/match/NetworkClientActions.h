#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/core/base/Singleton.h"
#include "game/core/data/RideRecords.h"
#include "game/duel/match/GameState.h"
#include "game/duel/match/MatchRecords.h"
#include "game/duel/match/NetworkClient.h"

namespace engine {
class GameObject;
}

// The match's event hub and the few entry operations the menus and the ride call. One
// object of the boot scene that lasts the run; the events and operations are static, so
// they are reached from every scene without it. Every listener subscribes when it is
// created and drops its subscriptions when it is destroyed.
class NetworkClientActions : public Singleton<NetworkClientActions> {
public:
    // ---- the events, each empty until subscribed
    static engine::Event<int>& OnUpdateOnlineCount();
    static engine::Event<>& OnPlayerJoinedGame();
    static engine::Event<const OpponentInfo&>& OnFoundOpponent();
    // After every transition; the single ride's count also raises GameStarted itself.
    static engine::Event<GameState>& OnGameStateChanged();
    static engine::Event<const std::string&>& OnDisconnectedFromServer();
    // The player to spawn and whether it is the bot.
    static engine::Event<const Player&, bool>& OnSpawnPlayer();
    static engine::Event<engine::GameObject&>& OnPlayerSpawned();
    static engine::Event<const std::string&>& OnRevivePlayer();
    // A player left the match; carries the player's id.
    static engine::Event<const std::string&>& OnPlayerLeftGame();
    static engine::Event<int>& OnUpdateGameAcceptTimer();
    // The start countdown's tick: seconds left.
    static engine::Event<int>& OnUpdateGameStartTimer();
    static engine::Event<int>& OnUpdateGameLoadTimer();
    static engine::Event<const RecordingData&>& OnUpdatePlayer();
    static engine::Event<const PlayerPosAndRot&>& OnUpdatePlayerPos();
    static engine::Event<const MatchResults&>& OnGetMatchResults();
    // The race clock, seconds.
    static engine::Event<float>& OnUpdateGameTimer();
    static engine::Event<const std::string&>& OnSetPlayerName();
    static engine::Event<>& OnLostConnection();
    static engine::Event<>& OnConnected();

    // ---- entry operations
    // Joins a duel unless one is joined. The ids reach the duel controller another way.
    static void OnJoinGame(int championshipId, int mapId);
    // The matchmaking screen's stake animation has ended: the duel loads.
    static void OnAcceptGame(const Player& player);
    // The track of a joined duel has loaded: the countdown state, then the clock at 0.
    static void OnLevelLoaded();
    static void OnLeaveGame() { NetworkClient::playerLeftGame(); }
    // The own bike's physics step while the race runs: whether its ride state changed
    // since the last change reported (then kept in dataSent, the throttle rounded to 2
    // decimals). A change to finished enters GameFinished, every time.
    static bool UpdatePlayerData(const RecordingData& data);
    static void SetPlayerName(const std::string& name) { NetworkClient::SetPlayerName(name); }
    static void DebugOnDisconnectedFromServer() { OnDisconnectedFromServer().Raise("debug"); }
    // Kept for the debug panel's buttons; there is no server to tell.
    static void SetPlayerId(const std::string&) {}
    static void DebugOnDisconnected() {}
    static void DebugOnConnected() {}

    // The last own ride state reported as a change: all inputs 0 and not finished at
    // first, and kept from one duel to the next.
    static RecordingData dataSent;
};
