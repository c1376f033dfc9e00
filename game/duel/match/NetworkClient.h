#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/base/Singleton.h"
#include "game/duel/match/GameState.h"

struct NamedAvatarsSO;

// The match client. A duel is raced against a recorded ride, so there is no peer: joining,
// finding the opponent, accepting, loading, the countdown, the race and the finish are
// states this client walks through itself, and the listeners of its events
// (NetworkClientActions) make the backend calls of each step. One object of the boot scene
// that lasts the run; the state is static so that every scene reads it. Main thread only.
class NetworkClient : public Singleton<NetworkClient> {
public:
    // The pose interval of recording and replay, and the countdown's tick.
    static constexpr float UPDATE_PLAYER_POS_INTERVAL = 0.033f;
    static constexpr float UPDATE_TIMERS_INTERVAL = 1.0f;
    // The countdown of a speed-up, and of a booster countdown that ended before the level loaded.
    static constexpr int kCountdownAfterLoad = 4;

    // A duel is joined: set on join, cleared on leave.
    static bool IsConnectedToGame;
    // The current ride is a duel: set on entering WaitForPlayersToLoadGame, cleared on
    // leave and by StartOfflineGame. The ride reads it to tell a single ride (every bike
    // its own) from a duel (only the bike the match marks as the player's).
    static bool IsOnlineGame;
    static GameState gameState;
    // The race clock: real seconds since timeSinceGameStarted.
    static float gameTime;
    // The clock's zero point, real seconds since the application started (double, so a
    // long session keeps the clock to the frame).
    static double timeSinceGameStarted;
    // The running start countdown, if any.
    static engine::RoutineHandle gameStartRoutine;
    // The device's culture as found at start.
    static std::optional<std::string> currentCulture;

    // The avatars opponents get their name and picture from.
    std::shared_ptr<NamedAvatarsSO> namedAvatars;

    void Awake() override;
    void Start() override;

    // The only way into a state: the entry action of `s`, then gameState = s, then
    // OnGameStateChanged(s). Any state may follow any other; callers keep the order.
    static void updateGameState(GameState s);
    static void playerJoinedGame();
    // Entry of WaitForPlayersToAccept: the clock reset and the opponent announced.
    static void onFoundOpponent();
    static void spawnPlayer();
    static void ResetGameTimer();
    // The start countdown: ticks n, n-1, ..., 0 one real second apart, then GameStarted.
    // Runs on the persistent routine host, so it survives the duel's scene loads. Ending
    // while the duel still loads, it waits for BeforeStartCountdown and ticks 4..0 again
    // (it ends without a start when the state goes elsewhere): the race never starts
    // before the bikes are spawned.
    static engine::Routine UpdateGameStartTimer(int n);
    // Stops the stored countdown and starts one of 4.
    static void OnSpeedUpGameStart();
    // The per-frame clock the track calls: in GameStarted and GameFinished the real time
    // since the start, raised as OnUpdateGameTimer.
    static void UpdateGameTimer();
    static void updateGameTimer(float t);
    static void FinishGame();
    // Leaves the duel: clock reset, OnPlayerLeftGame(ClientID), both flags cleared, and the
    // countdown stopped (a stale one would tick into the menus or start the next duel early).
    // The state stays where it was.
    static void playerLeftGame();
    // Before a single ride's map loads: the ride is not a duel.
    static void StartOfflineGame();

    // "ClientID": the signed-in backend user's id.
    static std::string ClientID();
    // "playerName": the display name.
    static std::string PlayerName();
    // The name setter: sends the name (skipped when already sent), stores it, runs the
    // social-id upload and raises NetworkClientActions::OnSetPlayerName.
    static void SetPlayerName(const std::string& name);
    // "UserNameSaved": the set-name call has sent the stored name.
    static bool UserNameSaved();
    static void SetUserNameSaved(bool saved);

    // "Guest" followed by 8 random digits.
    static std::string GeneratePlayerName();
    // Takes the signed-in backend user's id as ClientID, once the backend is up.
    static void SetPlayerId();

    // The device's culture name ("en-GB") as saved at start, or as the engine reports it
    // now. Numbers are never written through a locale, so nothing is switched.
    static std::string CurrentCulture();

private:
    static void StartCountdown(int n);
    static bool BoosterCountdown();
};
