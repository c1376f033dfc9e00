#include "app/kordavin/RecordMode.h"

#include <fstream>

#include "app/kordavin/RideMode.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/backend/FbManager.h"
#include "game/core/data/Records.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/PlayerData.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/track/GameController.h"

namespace {

// Frames the upload may take to reach the local backend after the finish.
constexpr int kUploadFrames = 120;

// The own bike of the single ride becomes the player's duel bike: its record samples the
// input and hands it to the recorder from the race start on.
void MakeRecordedBike(PlayerController& hub) {
    PlayerData* record = hub.playerData.Get();
    NetworkIdentity* identity = hub.networkIdentity.Get();
    if (!record || !identity) return;
    identity->isControlling = true;
    identity->id = NetworkClient::ClientID();
    record->Initialize(Player(identity->id, NetworkClient::PlayerName(), 0), false);
    // A single ride switches the record off at its start; this one is recorded.
    record->SetEnabled(true);
}

}  // namespace

int RunRecord(engine::Engine& game, const RunnerMode& mode, const std::string& scene, int& frame, int lastFrame,
              const UploadSeen& upload, const std::function<void(const std::string&)>& say) {
    // The entry result the recorder reads when the bike is made.
    EnterChampionshipResult entry;
    entry.canEnter = true;
    entry.record = true;
    entry.championshipId = GameController::currentChampionshipId;
    entry.mapId = std::stoi(mode.map);
    QEL::Firebase::FbManager::enterChampionshipResult = entry;

    RideHooks hooks;
    hooks.bikeReady = MakeRecordedBike;
    const int status = RunRide(game, mode, scene, frame, lastFrame, say, hooks);
    if (status != 0) return status;
    // The duel's result comes a little after the finish, as the summary's call takes its
    // time: the poses past the finish line are in the recording.
    MatchFinishedPopup::OnSendBotData.Raise(true);

    std::optional<std::string> sent = upload();
    for (int i = 0; !sent && i < kUploadFrames && frame < lastFrame; ++i) {
        game.Step();
        ++frame;
        sent = upload();
    }
    if (!sent) {
        say("no upload reached the backend after the finish");
        return 3;
    }
    std::ofstream out(mode.file, std::ios::binary | std::ios::trunc);
    out << *sent;
    out.close();
    if (!out) {
        say("could not write the recording to " + mode.file);
        return 3;
    }
    say("recording of map " + mode.map + " written to " + mode.file + " (" + std::to_string(sent->size()) +
        " bytes)");
    return 0;
}
