/*
 * Runs the two halves of the road to a match: EnterChampionship picks a map and asks the backend
 * for the entry, and the reply leads through OnEntered to the join; the opponent's announcement
 * then leads to the acceptance. The second half reads the championship and map back from
 * OnlineGameController, so OnEntered has to store them there before it joins. The callbacks
 * capture `this`, so the object has to outlive the replies it waits for.
 */
#include "app/kordavin/DuelScreensStandIn.h"

#include <random>
#include <utility>

#include "engine/core/Engine.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/data/RideRecords.h"
#include "game/core/data/content/Content.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/track/GameController.h"

using QEL::Firebase::Core::FbFunctions;

namespace {
// The rides that all go to map 0, whatever the championship lists.
constexpr int kFirstMapRides = 4;
}  // namespace

DuelScreensStandIn::DuelScreensStandIn(int championshipId, Say say)
    : championshipId_(championshipId), say_(std::move(say)) {
    subscriptions_ +=
        NetworkClientActions::OnFoundOpponent().Subscribe([this](const OpponentInfo&) { OnFoundOpponent(); });
}

int DuelScreensStandIn::DrawMap() const {
    const auto& profile = QEL::Firebase::Prefs::data;
    if (profile && profile->currentRide < kFirstMapRides) return 0;
    const auto content = Content::data;
    const ChampionshipData* table = content ? content->championshipData.get() : nullptr;
    // With three rows in the table, ids 0 to 2 go on to the draw, while -1 or 3 falls back to map
    // 0.
    if (!table || championshipId_ < 0 || static_cast<std::size_t>(championshipId_) >= table->tracksID.size())
        return 0;
    const auto& tracks = table->tracksID[static_cast<std::size_t>(championshipId_)].tracksID;
    if (tracks.empty()) return 0;
    // Both bounds are inclusive, hence size() - 1, which would wrap around for the empty list
    // ruled out above. The draw uses the engine's generator, so it follows that generator's
    // sequence.
    std::uniform_int_distribution<std::size_t> pick(0, tracks.size() - 1);
    return tracks[pick(engine::Engine::Current().random())];
}

void DuelScreensStandIn::EnterChampionship() {
    const int mapId = DrawMap();
    GameController::currentChampionshipId = championshipId_;
    GameController::currentMapId = mapId;
    say_("entering championship " + std::to_string(championshipId_) + " on map " + std::to_string(mapId));
    ChampionshipEnterData data;
    data.championshipId = championshipId_;
    data.mapId = mapId;
    FbFunctions::TryEnterChampionship(
        data, [this](const EnterChampionshipResult& result) { OnEntered(result); },
        [this](const std::string& message) {
            say_("the entry failed: " + message);
            refused_ = true;
        });
}

void DuelScreensStandIn::OnEntered(const EnterChampionshipResult& result) {
    // A refusal ends the road here: the screens would only grey the button.
    if (!result.canEnter) {
        say_("the entry was refused");
        refused_ = true;
        return;
    }
    // The ids come from the reply, not from the draw, and are stored before the join because
    // OnFoundOpponent builds its request from them.
    if (OnlineGameController* duel = OnlineGameController::Instance.Get())
        duel->SetChampionshipId(result.championshipId, result.mapId);
    NetworkClientActions::OnJoinGame(result.championshipId, result.mapId);
}

void DuelScreensStandIn::OnFoundOpponent() {
    OnlineGameController* duel = OnlineGameController::Instance.Get();
    if (!duel) return;
    ChampionshipEnterData request = duel->GetChampionshipData();
    // Captures nothing, so each of the two callbacks below can hold its own copy after this method
    // has returned.
    auto accept = [] {
        NetworkClientActions::OnAcceptGame(Player(NetworkClient::ClientID(), NetworkClient::PlayerName(), 0));
    };
    FbFunctions::GetBotInfo(
        request, [accept](const BotRecordingData&) { accept(); },
        [this, accept](const std::string& message) {
            say_("no recorded opponent: " + message);
            accept();
        });
}
