/*
 * Takes an online duel from the found opponent through loading and spawning to its end. Events of
 * the match client and the backend drive it: the opponent's recording is stored, then the loading
 * state requests the championship entry and loads the map and the track one after the other. The
 * level is reported as loaded only when both scenes are in and the entry is granted. Spawning,
 * release, results and teardown share networkPlayers, the bikes by id. The duel counter and the
 * load step make late callbacks harmless. The recording has to be in botData when the countdown
 * begins, or no recorded opponent is spawned.
 */
#include "game/duel/OnlineGameController.h"

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/loader/Loader.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/duel/DuelSources.h"
#include "game/duel/PlayerData.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/menus/framework/MenuController.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/hud/PlayersIndicatorsController.h"
#include "game/ride/materials/BikeTexturesSetter.h"
#include "game/services/social/PlayerAvatar.h"

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

engine::Handle<OnlineGameController> OnlineGameController::Instance;

namespace {
// The constant exists for its initialiser, which registers the reset while the program's statics
// are set up.
const bool registered = engine::RegisterStaticReset([] { OnlineGameController::Instance.Reset(); });

constexpr const char* kLog = "[OnlineGameController] ";
constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kTrackScene = "Track";
// GetBotTime and IsBotFinished look the opponent up under this id, so they find only a bike
// registered under exactly this text.
constexpr const char* kBotId = "bot";

// The start position a bike takes when the other bike stands on `taken`.
int OtherStartPosition(int taken) { return taken == 0 ? 1 : 0; }

void LoadMainMenu() { Loader::LoadLevel(kMainMenu, nullptr, engine::LoadSceneMode::Single, true, 0.0f); }
}  // namespace

// The leading :: selects the class outside this one; without it the name would mean this function.
// The result is a reference, so assigning to it changes the shared picture.
std::optional<sdk::Picture>& OnlineGameController::PlayerAvatar() { return ::PlayerAvatar::Current(); }

// An empty name means either that a real picture exists and takes precedence, or that there is no
// controller or avatar list to ask.
SpriteName OnlineGameController::PlayerAvatarSprite() {
    if (PlayerAvatar()) return {};
    const OnlineGameController* controller = Instance.Get();
    if (!controller || !controller->namedAvatars) return {};
    return controller->namedAvatars->GetEmptyAvatarSprite();
}

// ---- life cycle

void OnlineGameController::Awake() {
    Instance = this;
    InstallDuelSources(*this);
    // The duel's loads replace every scene; the controller carries the duel across them.
    engine::DontDestroyOnLoad(&gameObject().transform().root().gameObject());
}

void OnlineGameController::Start() {
    // Clearing first keeps a repeated Start from subscribing twice. The handlers capture this, so
    // OnDestroy has to drop them as well.
    subscriptions_.Clear();
    subscriptions_ +=
        NetworkClientActions::OnGameStateChanged().Subscribe([this](GameState s) { OnGameStateChanged(s); });
    subscriptions_ += NetworkClientActions::OnPlayerLeftGame().Subscribe(
        [this](const std::string& id) { OnPlayerLeftGame(id); });
    subscriptions_ += NetworkClientActions::OnLostConnection().Subscribe([this] { OnLostConnection(); });
    subscriptions_ += NetworkClientActions::OnSpawnPlayer().Subscribe(
        [this](const Player& player, bool isBot) { OnSpawnPlayer(player, isBot); });
    // A live peer's revival: a recorded opponent never comes back.
    subscriptions_ += NetworkClientActions::OnRevivePlayer().Subscribe([](const std::string&) {});
    subscriptions_ += NetworkClientActions::OnFoundOpponent().Subscribe(
        [this](const OpponentInfo& opponent) { opponentInfo = opponent; });
    subscriptions_ += NetworkClientActions::OnUpdateGameTimer().Subscribe([this](float t) { gameTime = t; });
    // This reply and the recording's reply both write opponentInfoFirebase; the one that arrives
    // last stands.
    subscriptions_ += FbClientActions::OnGetOpponentInfoSuccess.Subscribe(
        [this](const OpponentInfoFirebase& data) { OnGetOpponentInfoSuccess(data); });
    subscriptions_ += FbClientActions::OnGetBotInfoSuccess.Subscribe(
        [this](const BotRecordingData& data) { OnGetBotInfoSuccess(data); });
    // Without a recording the countdown spawns no opponent and SaveBotResult leaves the earlier
    // result alone.
    subscriptions_ +=
        FbClientActions::OnGetBotInfoFailed.Subscribe([this](const std::string&) { botData.reset(); });
}

void OnlineGameController::OnDestroy() {
    subscriptions_.Clear();
    gameLoadedRoutine_.Stop();
    // A newer controller may have taken over Instance in its Awake; only the current holder may
    // clear it.
    if (Instance.Get() == this) Instance.Reset();
}

// ---- the duel's data

void OnlineGameController::SetChampionshipId(int championshipId, int mapId) {
    // The profile may not be loaded yet. The duel itself reads the two members below, so it works
    // without it.
    if (Prefs::data) Prefs::data->currentChampionship = championshipId;
    currentChampionshipId = championshipId;
    currentMapId = mapId;
}

// Only the name and picture change here. A later OnFoundOpponent replaces opponentInfo as a whole,
// including this name, but leaves the picture.
void OnlineGameController::SetOpponentLook(const std::string& name, std::shared_ptr<engine::Sprite> avatar) {
    opponentInfo.name = name;
    opponentAvatar = std::move(avatar);
}

ChampionshipEnterData OnlineGameController::GetChampionshipData() const {
    ChampionshipEnterData data;
    data.championshipId = currentChampionshipId;
    data.mapId = currentMapId;
    return data;
}

const MapData* OnlineGameController::GetMapData(int mapId) const {
    return mapsData ? mapsData->GetMap(mapId) : nullptr;
}

// Null stands both for an unknown id and for an entry whose bike no longer exists.
NetworkIdentity* OnlineGameController::Registered(const std::string& id) const {
    auto it = networkPlayers.find(id);
    return it == networkPlayers.end() ? nullptr : it->second.Get();
}

// 0 also means that there is no such bike or record, so the value counts as a finish time only
// when IsBotFinished holds.
float OnlineGameController::GetBotTime() const {
    const NetworkIdentity* bot = Registered(kBotId);
    const PlayerData* record = bot ? bot->playerData.Get() : nullptr;
    return record ? record->botScore : 0.0f;
}

bool OnlineGameController::IsBotFinished() const {
    const NetworkIdentity* bot = Registered(kBotId);
    const PlayerData* record = bot ? bot->playerData.Get() : nullptr;
    return record && record->data.isFinished;
}

// The time is written only for a finished ride; before that the score is the unfinished marker, so
// a running clock is not taken for a result.
void OnlineGameController::SaveBotResult() {
    if (!botData) return;
    botResult.id = opponentInfo.firebaseId;
    botResult.name = opponentInfo.name;
    botResult.score = IsBotFinished() ? engine::NumberFormat::ToString(GetBotTime()) : kUnfinishedScore;
}

engine::GameObject* OnlineGameController::GetCurrentPlayer() const {
    NetworkIdentity* own = Registered(NetworkClient::ClientID());
    return own ? &own->gameObject() : nullptr;
}

// ---- the opponent

void OnlineGameController::OnGetBotInfoSuccess(const BotRecordingData& data) {
    BotRecordingData ride = data;
    // A recording without levels rides every part at level 0.
    if (ride.partsLevels.empty()) ride.partsLevels.assign(ride.currentParts.size(), 0);
    // The ride is moved from here, so the next lines have to read botData.
    botData = std::move(ride);
    PlayerParameters::CalculateEnemyParameters(botData->currentParts, botData->partsLevels);
    // Starts from a blank record so that nothing of an earlier opponent remains. The parts stay
    // empty in it; a recorded opponent's look is taken from botData.
    opponentInfoFirebase = OpponentInfoFirebase{};
    opponentInfoFirebase.rankPoints = botData->rankPoints;
    opponentInfoFirebase.facebookData = botData->facebookData;
}

void OnlineGameController::OnGetOpponentInfoSuccess(const OpponentInfoFirebase& data) {
    OpponentInfoFirebase profile = data;
    // Pads the levels to the number of parts, as for a recording: four parts without levels get 0,
    // 0, 0, 0.
    if (profile.partsLevels.empty()) profile.partsLevels.assign(profile.currentParts.size(), 0);
    PlayerParameters::CalculateEnemyParameters(profile.currentParts, profile.partsLevels);
    opponentInfoFirebase = std::move(profile);
}

// ---- the match states

void OnlineGameController::OnGameStateChanged(GameState s) {
    gameState = s;
    switch (s) {
        case GameState::WaitForPlayersToAccept:
            // The matchmaking screen's request for the recording is answered later.
            botData.reset();
            break;
        case GameState::WaitForPlayersToLoadGame:
            StartLoading();
            break;
        case GameState::BeforeStartCountdown:
            // The own bike was spawned just before, by the state's entry.
            if (botData)
                OnSpawnPlayer(Player(opponentInfo.firebaseId, opponentInfo.name, botData->spawnPoint), true);
            break;
        case GameState::GameStarted:
            ReleaseOpponents();
            break;
        default:
            break;
    }
}

void OnlineGameController::StartLoading() {
    // A new duel: whatever an earlier one left waiting no longer acts.
    gameLoadedRoutine_.Stop();
    // Callbacks carry the number they were started with. A reply from duel 3 that arrives once the
    // counter stands at 4 no longer matches and is dropped.
    ++duel_;
    loadStep_ = LoadStep::None;
    // Has to be cleared before the entry is requested, since the reply sets it; clearing it later
    // could wipe out a grant already received.
    isPlayerAllowedToEnterGame = false;
    const MapData* map = GetMapData(currentMapId);
    // The map is checked before the request goes out, so a duel that cannot be loaded asks for no
    // entry.
    if (!map || !engine::SceneManager::IsRegistered(map->sceneName)) {
        engine::Debug::LogError(std::string(kLog) + "no map " + std::to_string(currentMapId) +
                                " to load: the duel is left");
        NetworkClient::playerLeftGame();
        return;
    }
    const int duel = duel_;
    // The callbacks may outlive this controller, so they hold a handle that is checked on use
    // instead of a raw pointer.
    engine::Handle<OnlineGameController> self(this);
    // The entry request and the scene loads run side by side; GameLoadedRoutine brings them
    // together again.
    FbFunctions::EnterChampionship(
        currentChampionshipId,
        [self, duel](bool value) {
            if (OnlineGameController* c = self.Get(); c && c->duel_ == duel)
                c->OnEnterChampionshipSuccess(value);
        },
        [self, duel](const std::string& message) {
            if (OnlineGameController* c = self.Get(); c && c->duel_ == duel)
                c->OnEnterChampionshipFailed(message);
        });
    // Set before the load starts, because MapLoaded accepts its callback only in this step.
    loadStep_ = LoadStep::Map;
    Loader::LoadLevel(
        map->sceneName,
        [self, duel] {
            if (OnlineGameController* c = self.Get()) c->MapLoaded(duel);
        },
        engine::LoadSceneMode::Single, true, 0.0f);
}

void OnlineGameController::MapLoaded(int duel) {
    // The loader runs its last action again for every later scene: only the first run of
    // the duel that started the load counts.
    if (duel != duel_ || loadStep_ != LoadStep::Map) return;
    loadStep_ = LoadStep::Track;
    engine::Handle<OnlineGameController> self(this);
    // The additive mode keeps the map scene just loaded; a single load would replace it with the
    // track.
    Loader::LoadLevel(
        kTrackScene,
        [self, duel] {
            if (OnlineGameController* c = self.Get()) c->OnlineGameLoaded(duel);
        },
        engine::LoadSceneMode::Additive, true, 0.0f);
}

void OnlineGameController::OnlineGameLoaded(int duel) {
    // The same guard as for the map: moving on to Loaded lets repeated callbacks of this load pass
    // without starting the routine again.
    if (duel != duel_ || loadStep_ != LoadStep::Track) return;
    loadStep_ = LoadStep::Loaded;
    gameLoadedRoutine_.Stop();
    gameLoadedRoutine_ = StartCoroutine(GameLoadedRoutine());
}

engine::Routine OnlineGameController::GameLoadedRoutine() {
    // About a second of game time: scaled frames, so it stands still while the game is paused.
    float budget = 1.0f - engine::Time::deltaTime();
    // With frames of 0.02 seconds the budget starts at 0.98 and is used up after about 49 more
    // frames.
    while (budget > 0.0f) {
        co_await engine::NextFrame{};
        budget -= engine::Time::deltaTime();
    }
    while (!isPlayerAllowedToEnterGame) co_await engine::NextFrame{};
    // Reached only with both scenes loaded and the entry granted. The wait for the grant has no
    // time limit; EndDuel, a new StartLoading or OnDestroy stops it from outside.
    NetworkClientActions::OnLevelLoaded();
}

// ---- the confirmation

void OnlineGameController::OnEnterChampionshipSuccess(bool value) {
    // A reply that arrives but says no is treated like a failed call.
    if (!value) {
        isPlayerAllowedToEnterGame = false;
        AbandonEntry();
        return;
    }
    // Drops the mark of an earlier duel's opponent, which would otherwise push the own bike to the
    // other start position.
    botSpawned = false;
    isPlayerAllowedToEnterGame = true;
    // A missing profile counts as being in no division, so joining is requested then too. Nothing
    // waits for the reply.
    if (!(Prefs::data && Prefs::data->IsInDivision())) FbFunctions::JoinDivision([](const std::string&) {});
}

void OnlineGameController::OnEnterChampionshipFailed(const std::string& /*message*/) {
    isPlayerAllowedToEnterGame = false;
    AbandonEntry();
}

void OnlineGameController::AbandonEntry() {
    // Without the entry the track never starts: the wait ends with the duel, and the player
    // goes back to the menu rather than to an empty track.
    NetworkClient::playerLeftGame();
    LoadMainMenu();
}

// ---- the bikes

void OnlineGameController::OnSpawnPlayer(const Player& spawned, bool isBot) {
    // An entry whose bike is gone does not count as registered, so its id can be spawned again and
    // the entry is overwritten below.
    if (Registered(spawned.id)) {
        engine::Debug::LogError(std::string(kLog) + "a bike is spawned already for '" + spawned.id +
                                "': not spawned again");
        return;
    }
    if (!playerTemplate) {
        engine::Debug::LogError(std::string(kLog) + "no bike template: no bike for '" + spawned.id + "'");
        return;
    }
    Player player = spawned;
    // Covers the opponent having spawned first: if it stands on 0, the own bike takes 1. The mark
    // is used up here, so it shifts one bike only. In the opposite order RepositionPlayer moves
    // the own bike instead.
    if (!isBot && botSpawned) {
        botSpawned = false;
        player.spawnPoint = OtherStartPosition(botSpawnPoint);
    }

    // Held inactive, so that the bike's own hooks run only once it knows whom it carries.
    engine::Prefab held = *playerTemplate;
    // Changes the local copy only; the shared template keeps its active state.
    held.active = false;
    engine::GameObject& bike = engine::Instantiate(held, playersParent.Get());
    const MapData* map = GetMapData(currentMapId);
    const engine::Vector3 at = map ? map->GetSpawnPoint(player.spawnPoint) : engine::Vector3{};
    const engine::Quaternion rotation =
        map ? engine::Quaternion::Euler(map->playerStartRotation) : engine::Quaternion::identity();
    bike.transform().SetPositionAndRotation(at, rotation);

    NetworkIdentity* identity = bike.GetComponent<NetworkIdentity>();
    if (!identity) {
        engine::Debug::LogError(std::string(kLog) + "the bike template has no NetworkIdentity");
        engine::DestroyImmediate(&bike);
        return;
    }
    identity->Init(player.id);
    networkPlayers[player.id] = engine::Handle<NetworkIdentity>(identity);
    // The record gets the adjusted player rather than the one passed in, so its spawn point agrees
    // with where the bike stands.
    if (PlayerData* record = identity->playerData.Get()) record->Initialize(player, isBot);

    PlayerController* hub = identity->playerController.Get();
    const bool own = player.id == NetworkClient::ClientID();
    if (!own && hub) {
        // The opponent's parts in their rarities; a list without parts keeps the template's look.
        const std::vector<int>* parts =
            isBot ? (botData ? &botData->currentParts : nullptr) : &opponentInfoFirebase.currentParts;
        BikeTexturesSetter* look = hub->bikeTexturesSetter.Get();
        // This look is applied while the bike is still inactive, so it never appears in the
        // template's look first.
        if (look && parts && !parts->empty()) look->SetMaterials(*parts);
        PlayersIndicatorsController::InitializeIndicator(*hub, true);
    }

    // Comes after the identity, the registration and the record are set, since activating the bike
    // lets its hooks run and they may rely on all three.
    bike.SetActive(true);

    if (own) {
        // Raised after activation, so listeners receive a bike that is active and registered.
        NetworkClientActions::OnPlayerSpawned().Raise(bike);
        if (hub) PlayersIndicatorsController::InitializeIndicator(*hub, false);
    }
    if (isBot) {
        // Remembers the opponent's place for an own bike spawned later; the call below handles one
        // that is already there.
        botSpawned = true;
        botSpawnPoint = player.spawnPoint;
        RepositionPlayer(botSpawnPoint);
    }
}

// Gives the own bike the start position the opponent left free, in its record and in the world.
// Without an own bike nothing happens, and OnSpawnPlayer picks the free place when that bike
// arrives.
void OnlineGameController::RepositionPlayer(int opponentSpawnPoint) {
    PlayerController* own = PlayerController::Instance.Get();
    if (!own) return;
    const int other = OtherStartPosition(opponentSpawnPoint);
    if (PlayerData* record = own->playerData.Get()) record->info.spawnPoint = other;
    const MapData* map = GetMapData(currentMapId);
    engine::Rigidbody* body = own->playerRigidbody.Get();
    if (map && body) body->SetPosition(map->GetSpawnPoint(other));
}

void OnlineGameController::ReleaseOpponents() {
    // The bike template's physics starts switched off and the player's controls release
    // only the player's bike: the opponent's is released here, at the same start.
    for (auto& [id, handle] : networkPlayers) {
        NetworkIdentity* identity = handle.Get();
        // Skips the bike under the player's control, which the player's own controls release, and
        // entries whose bike is gone.
        if (!identity || identity->IsControlling()) continue;
        PlayerController* hub = identity->playerController.Get();
        if (bicycle_code* physics = hub ? hub->bicycleCode.Get() : nullptr) {
            physics->SetEnabled(true);
            physics->bikeUnlocked = true;
        }
    }
}

void OnlineGameController::DestroyAllBikes() {
    // The handles are copied and the map emptied first, because destroying a bike at once may run
    // hooks that reach networkPlayers, and a change there would break a loop over it.
    std::vector<engine::Handle<NetworkIdentity>> bikes;
    for (auto& [id, handle] : networkPlayers) bikes.push_back(handle);
    networkPlayers.clear();
    for (auto& handle : bikes)
        if (NetworkIdentity* identity = handle.Get()) engine::DestroyImmediate(&identity->gameObject());
}

// Raising the counter invalidates entry replies and scene callbacks still under way. botData and
// opponentInfo are kept, so the opponent's details can still be read afterwards; the recording
// goes when the next match waits for acceptance.
void OnlineGameController::EndDuel() {
    gameLoadedRoutine_.Stop();
    ++duel_;
    loadStep_ = LoadStep::None;
    botSpawned = false;
    opponentAvatar.reset();
}

void OnlineGameController::OnPlayerLeftGame(const std::string& id) {
    // The player's own leaving ends the whole duel; anyone else's removes just that bike.
    if (id == NetworkClient::ClientID()) {
        DestroyAllBikes();
        EndDuel();
        return;
    }
    auto it = networkPlayers.find(id);
    if (it == networkPlayers.end()) return;
    // The handle is copied before the erase, which invalidates the iterator.
    engine::Handle<NetworkIdentity> bike = it->second;
    networkPlayers.erase(it);
    if (NetworkIdentity* identity = bike.Get()) engine::Destroy(&identity->gameObject());
}

void OnlineGameController::OnLostConnection() {
    // The duel is not resumed: the loads in flight and the wait for the track end here.
    DestroyAllBikes();
    EndDuel();
}

// ---- pausing

void OnlineGameController::OnApplicationPause(bool paused) {
    // Acts on going into the background, not on coming back.
    if (!paused) return;
    // In the main menu and the boot scene there is no ride to leave.
    if (engine::SceneManager::IsLoaded(kMainMenu) || engine::SceneManager::IsLoaded(Loader::kBootScene))
        return;
    // Until the tutorial is completed, or while no profile is loaded, a pause leaves the ride as
    // it is.
    if (!(Prefs::data && Prefs::data->mvpTutorialCompleted)) return;
    MenuController::ClearAllMenu();
    NetworkClient::playerLeftGame();
    // The time scale outlives scene loads, so a ride left while slowed or stopped would otherwise
    // carry its scale into the menu.
    engine::Time::SetTimeScale(1.0f);
    LoadMainMenu();
}
