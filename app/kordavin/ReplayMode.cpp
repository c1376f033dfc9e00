/*
 * Replays a recorded ride on a duel bike and measures how closely it follows the recording.
 * LoadRecording reads the file, RecordingScene finds the scene for its map, and RunReplay enters
 * the race, turns the bike into a bot, steps the engine and compares the finish with the one
 * FindRecordedFinish derives from the poses. The frame counter is shared with the caller by
 * reference, so steps taken here use up the run's budget.
 */
#include "app/kordavin/ReplayMode.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "app/kordavin/RideMode.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/data/RecordingReader.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerData.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/duel/match/NetworkIdentity.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/bicycle_code.h"
#include "game/ride/controls/InputController.h"
#include "game/ride/rider/biker_logic_mecanim.h"
#include "game/ride/track/GameController.h"
#include "game/ride/track/GameFinishedCollision.h"

namespace {

std::string F(float v, int decimals) { return engine::NumberFormat::Fixed(v, decimals); }

// The point is moved into the box's own space, so a rotated or scaled box needs no special case. A
// point on a face counts as inside: with a size of 4 along x, local x may run from -2 to 2.
bool Inside(const engine::BoxCollider& box, engine::Vector3 point) {
    const engine::Vector3 local = box.transform().InverseTransformPoint(point) - box.center();
    const engine::Vector3 half = box.size() * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

}  // namespace

std::optional<BotRecordingData> LoadRecording(const std::string& path, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot open " + path;
        return std::nullopt;
    }
    // One byte past the reader's cap is enough for it to refuse the text.
    std::string text;
    text.resize(RecordingReader::kMaxTextBytes + 1);
    // A file shorter than the buffer ends the read early, which is the normal case; gcount then
    // gives the length the text is cut to.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    RecordingReader::Result read = RecordingReader::Read(text);
    if (!read.ride) {
        reason = read.reason;
        return std::nullopt;
    }
    // The explicit move is needed because a member of a local is not moved on return by itself.
    return std::move(read.ride);
}

std::optional<std::string> RecordingScene(const BotRecordingData& ride) {
    // RideScene takes a mode, so the map number is wrapped in one with its other fields left at
    // their defaults.
    RunnerMode mode;
    mode.map = std::to_string(ride.mapId);
    return RideScene(mode);
}

std::optional<RecordedFinish> FindRecordedFinish(const BotRecordingData& ride) {
    // The finish line comes from the loaded track, so this has to run after the race scene is
    // entered. Without a line or a box there is no result.
    const GameFinishedCollision* line = GameFinishedCollision::instance.Get();
    const engine::BoxCollider* box = line ? line->gameObject().GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return std::nullopt;
    // Pose k is written k + 1 pose steps after the race start.
    const float interval = PlayerData::PoseStepInterval(engine::Time::fixedDeltaTime());
    for (std::size_t k = 0; k < ride.playerPosData.size(); ++k) {
        // The first pose inside the box counts. If the interval were 0.1 s, pose 0 would stand for
        // 0.1 s and pose 99 for 10 s. The true crossing may lie up to one interval earlier, as
        // nothing is interpolated between poses.
        if (Inside(*box, ride.playerPosData[k].GetPos()))
            return RecordedFinish{static_cast<float>(k + 1) * interval, static_cast<int>(k)};
    }
    return std::nullopt;
}

int RunReplay(engine::Engine& game, const BotRecordingData& ride, const std::string& scene, int& frame,
              int lastFrame, const std::function<void(const std::string&)>& say) {
    say("replay of map " + std::to_string(ride.mapId) + " on " + scene + ": " +
        std::to_string(ride.inputData.size()) + " inputs, " + std::to_string(ride.playerPosData.size()) +
        " poses");
    InputController* controls = EnterRace(game, scene, frame, lastFrame, say);
    if (!controls) return 3;
    // The recording drives the bike, not the player's controls.
    controls->SetEnabled(false);
    PlayerController& hub = *PlayerController::Instance;
    PlayerData* record = hub.playerData.Get();
    NetworkIdentity* identity = hub.networkIdentity.Get();
    engine::Rigidbody* body = hub.playerRigidbody.Get();
    // All three parts are used unchecked from here on, so a bike lacking one ends the replay with
    // status 3.
    if (!record || !identity || !body) {
        say("the race's bike is not a duel bike");
        return 3;
    }
    // The boot scene's duel controller holds the recording the bike replays.
    OnlineGameController* controller = OnlineGameController::Instance.Get();
    // Without a controller from the boot scene one is made here, so the recording has a holder
    // either way.
    if (!controller)
        controller = engine::GameObject::Create("OnlineGameController").AddComponent<OnlineGameController>();
    controller->botData = ride;
    // The opposite of the setup for recording, where isControlling is true and the id is the
    // client's own. The id must agree with the one in the Player passed to Initialize.
    identity->isControlling = false;
    identity->id = "bot";
    record->Initialize(Player("bot", "Rival", ride.spawnPoint), true);
    record->SetEnabled(true);
    // The track has loaded: the race clock's zero tick, which a duel's clock gives.
    record->GameTimerTick(0.0f);

    // Worked out before the first replay step, so the line appears even when the replay itself
    // fails.
    const std::optional<RecordedFinish> recorded = FindRecordedFinish(ride);
    if (recorded)
        say("recorded finish " + F(recorded->time, 2) + " s (pose " + std::to_string(recorded->pose) + ")");
    else
        say("the recording has no pose inside the finish");

    // The release at the start, which the player's controls give their own bike.
    auto release = NetworkClientActions::OnGameStateChanged().Subscribe([&hub](GameState state) {
        // Other state changes are ignored; the bike and the rider stay locked until the race
        // starts. The subscription is a local, so the handler does not outlive this function.
        if (state != GameState::GameStarted) return;
        if (bicycle_code* physics = hub.bicycleCode.Get()) {
            physics->SetEnabled(true);
            physics->bikeUnlocked = true;
        }
        if (biker_logic_mecanim* rider = hub.bikeAnim.Get()) rider->bikeUnlocked = true;
    });
    std::optional<float> contact;
    // The handler captures locals by reference, which holds because its subscription ends with
    // this function. The time passed by the event is ignored in favour of the record's own score,
    // and a second finish event does not overwrite the first.
    auto finish = GameController::OnGameFinished.Subscribe([&](float) {
        if (!contact) contact = record->botScore;
    });
    float largestGap = 0.0f;
    // Three things end the loop: the finish is crossed, the recording runs out, or the frame
    // budget is used up. The code after it tells them apart by contact first and isFinished
    // second.
    while (!contact && !record->data.isFinished) {
        if (frame >= lastFrame) break;
        game.Step();
        ++frame;
        // Measured after the step, and just while the poses are being followed, so the wait at the
        // start and the end of the recording do not count towards the gap.
        if (record->canUpdatePos && !record->data.isFinished)
            largestGap = std::fmax(largestGap, (body->position() - record->destinationPos).magnitude());
    }
    say("largest gap to the poses " + F(largestGap, 2) + " m");
    if (!contact) {
        say(record->data.isFinished ? "the replay ended at its last pose without crossing the finish"
                                    : "the replay did not finish within the frames");
        return 3;
    }
    std::string off;
    // A recorded finish of 40 s and a contact at 40.2 s give 0.50 %; a negative value means the
    // replay was faster. The check for a positive time keeps the division from hitting zero, and
    // without a recorded finish the suffix stays empty.
    if (recorded && recorded->time > 0.0f)
        off =
            ", " + F(100.0f * (*contact - recorded->time) / recorded->time, 2) + " % off the recorded finish";
    say("replay finish " + F(*contact, 2) + " s" + off);
    // Success means that the finish was crossed; the gap and the percentage are printed but do not
    // change the status.
    return 0;
}
