#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Records.h"
#include "game/core/data/RideRecords.h"
#include "game/duel/DuelFlowLink.h"
#include "game/duel/match/GameState.h"
#include "game/duel/match/MatchRecords.h"
#include "sdk/auth/Scripted.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class NetworkIdentity;

// Carries one duel from the accepted match to the race: it confirms the championship
// entry, loads the map and the race scene, waits for the confirmation, spawns the own bike
// and the opponent's on the map's two start positions, keeps the opponent's recording and
// result, and removes the bikes when the duel is left or the connection is lost. Pausing
// the application in a ride forfeits it. One object of the boot scene that lasts the run;
// its completion actions and its routine run on it. Main thread only.
class OnlineGameController : public engine::Behaviour, public DuelFlowLink {
public:
    // The controller, set at its creation.
    static engine::Handle<OnlineGameController> Instance;

    // The own avatar as the providers gave it; none until one did.
    static std::optional<sdk::Picture>& PlayerAvatar();
    // The sprite the duel screens show for the own player while no provider gave a picture:
    // the avatar asset's empty avatar; empty once a picture came, or without a controller or
    // avatar asset.
    static SpriteName PlayerAvatarSprite();

    // ---- set in the boot scene
    std::shared_ptr<MapDataSO> mapsData;
    // Parent of the spawned bikes.
    engine::Handle<engine::Transform> playersParent;
    // The duel bike (identity, record, hub).
    std::optional<engine::Prefab> playerTemplate;
    std::shared_ptr<NamedAvatarsSO> namedAvatars;

    // ---- the duel
    // The backend confirmed the championship entry.
    bool isPlayerAllowedToEnterGame = false;
    int currentChampionshipId = 0;
    int currentMapId = 0;
    // The spawned bikes by player id ("bot" for the recording).
    std::map<std::string, engine::Handle<NetworkIdentity>> networkPlayers;
    bool botSpawned = false;
    // The start position the opponent took.
    int botSpawnPoint = 0;
    // The opponent's recorded ride, read whole by the recording reader; none when this
    // duel has no recorded opponent.
    std::optional<BotRecordingData> botData;
    OpponentInfo opponentInfo;
    // The opponent's picture from the social lookup; none until one came for this duel.
    std::shared_ptr<engine::Sprite> opponentAvatar;
    OpponentInfoFirebase opponentInfoFirebase;
    // The opponent's result entry, rebuilt at every finish-line contact.
    MatchResultPlayer botResult;
    // The race clock, seconds.
    float gameTime = 0.0f;
    GameState gameState = GameState::WaitForPlayersToJoin;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Pausing the application in a ride (not on the main menu, not in the boot scene, the
    // tutorial done) abandons it: the entry stays used and no result is sent.
    void OnApplicationPause(bool paused) override;

    // ---- called by the screens and the bikes
    // The championship screen's entry try succeeded: the duel's championship and map.
    void SetChampionshipId(int championshipId, int mapId) override;
    // A new request with the duel's championship and map, every other field at its default.
    ChampionshipEnterData GetChampionshipData() const override;
    // The matchmaking's social lookup found the running duel's opponent: its name and
    // picture stand in for the drawn ones on the race overlay.
    void SetOpponentLook(const std::string& name, std::shared_ptr<engine::Sprite> avatar) override;
    int GetMapId() const { return currentMapId; }
    int GetChampionshipId() const { return currentChampionshipId; }
    // The map of that id, or null.
    const MapData* GetMapData(int mapId) const;
    // This duel races a recorded opponent.
    bool PlayedWithBot() const { return botData.has_value(); }
    // The race time of the bike registered as "bot", 0 without one.
    float GetBotTime() const;
    // A bike is registered as "bot" and its ride is finished.
    bool IsBotFinished() const;
    // Rebuilds the opponent's result (only when racing a recording): its time once it has
    // finished, else the unfinished score. Every finish-line contact calls it.
    void SaveBotResult();
    // The own bike, or null.
    engine::GameObject* GetCurrentPlayer() const;

    // ---- handlers
    void OnGetBotInfoSuccess(const BotRecordingData& data);
    void OnGetOpponentInfoSuccess(const OpponentInfoFirebase& data);
    void OnGameStateChanged(GameState s);
    void OnEnterChampionshipSuccess(bool value);
    void OnEnterChampionshipFailed(const std::string& message);
    void OnSpawnPlayer(const Player& player, bool isBot);
    // Puts the own bike on the start position the opponent did not take.
    void RepositionPlayer(int opponentSpawnPoint);
    void OnPlayerLeftGame(const std::string& id);
    void OnLostConnection();

    // The map scene of the duel `duel` has loaded: the race scene follows.
    void MapLoaded(int duel);
    // The race scene of the duel `duel` has loaded: the wait for the confirmation starts.
    void OnlineGameLoaded(int duel);

    // The joined duel's number; every load and every leave begins a new one, so that a
    // completion action of an earlier duel, which the loader runs again on later loads,
    // finds itself out of date.
    int duel() const { return duel_; }
    // The wait for the confirmation is running.
    bool waitingForConfirmation() const { return gameLoadedRoutine_.IsRunning(); }

private:
    enum class LoadStep { None, Map, Track, Loaded };

    engine::Routine GameLoadedRoutine();
    void StartLoading();
    // Leaves a duel whose entry was refused or failed, and takes the player to the menu.
    void AbandonEntry();
    void EndDuel();
    void DestroyAllBikes();
    void ReleaseOpponents();
    NetworkIdentity* Registered(const std::string& id) const;

    int duel_ = 0;
    LoadStep loadStep_ = LoadStep::None;
    engine::RoutineHandle gameLoadedRoutine_;
    engine::SubscriptionBag subscriptions_;
};
