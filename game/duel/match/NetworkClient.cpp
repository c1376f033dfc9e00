#include "game/duel/match/NetworkClient.h"

#include <random>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/format/NumberFormat.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/FbAuth.h"
#include "game/backend/bootstrap/FbLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/GlobalVariables.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/CoroutineManager.h"
#include "game/duel/match/NetworkClientActions.h"

using QEL::Firebase::Prefs;

bool NetworkClient::IsConnectedToGame = false;
bool NetworkClient::IsOnlineGame = false;
GameState NetworkClient::gameState = GameState::WaitForPlayersToJoin;
float NetworkClient::gameTime = 0.0f;
double NetworkClient::timeSinceGameStarted = 0.0;
engine::RoutineHandle NetworkClient::gameStartRoutine;
std::optional<std::string> NetworkClient::currentCulture;

namespace {
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] {
    NetworkClient::IsConnectedToGame = false;
    NetworkClient::IsOnlineGame = false;
    NetworkClient::gameState = GameState::WaitForPlayersToJoin;
    NetworkClient::gameTime = 0.0f;
    NetworkClient::timeSinceGameStarted = 0.0;
    NetworkClient::gameStartRoutine = {};
    NetworkClient::currentCulture.reset();
});
}  // namespace

void NetworkClient::Awake() {
    if (!RegisterSingleton()) return;
    // Opponents without a named avatar are named like a new guest.
    NamedAvatarsSO::NameGenerator() = [] { return GeneratePlayerName(); };
}

void NetworkClient::Start() {
    // Every number text of the game is written and read with a point, whatever the
    // device's locale, so the culture is only remembered (the ads read it).
    currentCulture = engine::Application::deviceCulture();
}

// ---- states

void NetworkClient::updateGameState(GameState s) {
    switch (s) {
        case GameState::WaitForPlayersToJoin:
            break;
        case GameState::WaitForPlayersToAccept:
            onFoundOpponent();
            break;
        case GameState::WaitForPlayersToLoadGame:
            IsOnlineGame = true;
            if (BoosterCountdown()) {
                auto globals = Content::globalVariables();
                StartCountdown(globals ? globals->duelFullCountdown : 0);
            }
            break;
        case GameState::BeforeStartCountdown:
            spawnPlayer();
            if (!BoosterCountdown()) StartCountdown(4);
            break;
        case GameState::GameStarted:
            ResetGameTimer();
            break;
        case GameState::GameFinished: {
            MatchResults results;
            results.results.push_back({ClientID(), PlayerName(), engine::NumberFormat::ToString(gameTime)});
            NetworkClientActions::OnGetMatchResults().Raise(results);
            break;
        }
    }
    gameState = s;
    NetworkClientActions::OnGameStateChanged().Raise(s);
}

bool NetworkClient::BoosterCountdown() {
    const bool tutorialCompleted = Prefs::data && Prefs::data->mvpTutorialCompleted;
    const auto& boosters = FbRemoteConfig::boostersConfig;
    return tutorialCompleted && boosters && boosters->boosters_active;
}

void NetworkClient::StartCountdown(int n) {
    gameStartRoutine = CoroutineManager::Instance().StartCoroutine(UpdateGameStartTimer(n));
}

void NetworkClient::playerJoinedGame() {
    NetworkClientActions::OnPlayerJoinedGame().Raise();
    IsConnectedToGame = true;
    updateGameState(GameState::WaitForPlayersToAccept);
}

void NetworkClient::onFoundOpponent() {
    ResetGameTimer();
    OpponentInfo opponent;
    opponent.firebaseId = "bot";
    NetworkClient* self = Instance();
    if (self && self->namedAvatars) {
        opponent.namedAvatar = self->namedAvatars->GetRandomAvatar();
    } else {
        // No avatar asset wired: the opponent rides under a new guest name, without a picture.
        opponent.namedAvatar.name = GeneratePlayerName();
    }
    opponent.name = opponent.namedAvatar.name;
    opponent.spawnPoint = 0;
    NetworkClientActions::OnFoundOpponent().Raise(opponent);
}

void NetworkClient::spawnPlayer() {
    NetworkClientActions::OnSpawnPlayer().Raise(Player(ClientID(), PlayerName(), 0), false);
}

void NetworkClient::FinishGame() { updateGameState(GameState::GameFinished); }

void NetworkClient::playerLeftGame() {
    gameStartRoutine.Stop();
    gameStartRoutine = {};
    ResetGameTimer();
    NetworkClientActions::OnPlayerLeftGame().Raise(ClientID());
    IsConnectedToGame = false;
    IsOnlineGame = false;
}

void NetworkClient::StartOfflineGame() { IsOnlineGame = false; }

// ---- the countdown and the clock

engine::Routine NetworkClient::UpdateGameStartTimer(int n) {
    for (int i = n; i >= 0; --i) {
        co_await engine::WaitForSecondsRealtime{UPDATE_TIMERS_INTERVAL};
        NetworkClientActions::OnUpdateGameStartTimer().Raise(i);
    }
    // A countdown that began while the duel loads (booster mode) may end before the track
    // is there: the race must not start before the bikes stand on it, or the duel hangs
    // with a locked bike. It waits for the level and then counts from 4, as a speed-up does.
    if (gameState == GameState::WaitForPlayersToLoadGame) {
        while (gameState == GameState::WaitForPlayersToLoadGame) co_await engine::NextFrame{};
        if (gameState != GameState::BeforeStartCountdown) co_return;
        for (int i = kCountdownAfterLoad; i >= 0; --i) {
            co_await engine::WaitForSecondsRealtime{UPDATE_TIMERS_INTERVAL};
            NetworkClientActions::OnUpdateGameStartTimer().Raise(i);
        }
    }
    updateGameState(GameState::GameStarted);
}

void NetworkClient::OnSpeedUpGameStart() {
    gameStartRoutine.Stop();
    StartCountdown(kCountdownAfterLoad);
}

void NetworkClient::ResetGameTimer() {
    timeSinceGameStarted = engine::Time::realtimeSinceStartup();
    gameTime = 0.0f;
}

void NetworkClient::UpdateGameTimer() {
    if (gameState != GameState::GameStarted && gameState != GameState::GameFinished) return;
    gameTime = static_cast<float>(engine::Time::realtimeSinceStartup() - timeSinceGameStarted);
    updateGameTimer(gameTime);
}

void NetworkClient::updateGameTimer(float t) { NetworkClientActions::OnUpdateGameTimer().Raise(t); }

// ---- the own identity

std::string NetworkClient::ClientID() { return Prefs::Get("ClientID", std::string()); }

std::string NetworkClient::PlayerName() { return Prefs::Get("playerName", std::string()); }

void NetworkClient::SetPlayerName(const std::string& name) {
    // Sent before it is stored, so that the call compares with the previous name.
    QEL::Firebase::Core::FbFunctions::SetPlayerName(name);
    Prefs::Set("playerName", name);
    FbLoader::SendFacebookIdToFirebase();
    NetworkClientActions::OnSetPlayerName().Raise(name);
}

bool NetworkClient::UserNameSaved() { return Prefs::Get("UserNameSaved", false); }

void NetworkClient::SetUserNameSaved(bool saved) { Prefs::Set("UserNameSaved", saved); }

std::string NetworkClient::GeneratePlayerName() {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string name = "Guest";
    auto& random = engine::Engine::Current().random();
    for (int i = 0; i < 8; ++i) name.push_back(static_cast<char>('0' + digit(random)));
    return name;
}

void NetworkClient::SetPlayerId() {
    if (!QEL::Firebase::FbManager::isInitialized()) return;
    // Nobody signed in yet (a reply that raced a sign-out): keep the stored id.
    if (auto user = QEL::Firebase::Core::FbAuth::firebaseUser()) Prefs::Set("ClientID", user->userId);
}

std::string NetworkClient::CurrentCulture() {
    return currentCulture ? *currentCulture : engine::Application::deviceCulture();
}
