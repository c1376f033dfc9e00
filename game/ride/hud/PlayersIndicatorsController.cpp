/*
 * Works out which of the two riders leads and hands places and distance to their indicators. Each
 * rider has a checkpoint index and stored distances to that point and the one after it. Update
 * seeds the index once, advances it as the bike passes points, then compares the riders. A restart
 * overwrites one rider's index and distances through the GameController event. Bikes reach the
 * indicators through InitializeIndicator, which may be called before this controller exists.
 */
#include "game/ride/hud/PlayersIndicatorsController.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/core/util/CoroutineManager.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/track/CheckpointDistance.h"
#include "game/ride/track/GameController.h"
#include "game/ride/track/GameFinishedCollision.h"
#include "game/services/localization/LocalizationManager.h"

using QEL::Localization::LocalizationManager;

engine::Handle<PlayersIndicatorsController> PlayersIndicatorsController::instance;

namespace {
// The constant exists for its initializer, which registers the clearing of the static handle.
const bool registered = engine::RegisterStaticReset([] { PlayersIndicatorsController::instance.Reset(); });

const PlayerController* BikeOf(const engine::Handle<InGamePlayerIndicator>& indicator) {
    const InGamePlayerIndicator* card = indicator.Get();
    return card ? card->playerController.Get() : nullptr;
}

engine::Vector3 BodyPosition(const PlayerController& bike) {
    const engine::Rigidbody* body = bike.playerRigidbody.Get();
    return body ? body->position() : bike.transform().position();
}

// The bike is held by handle because it may be destroyed during the wait; it is looked up again
// afterwards and the routine ends if it is gone.
engine::Routine AttachWhenReady(engine::Handle<PlayerController> bike, bool isOpponent) {
    while (!PlayersIndicatorsController::instance) co_await engine::NextFrame{};
    PlayersIndicatorsController* controller = PlayersIndicatorsController::instance.Get();
    PlayerController* own = bike.Get();
    if (!own) co_return;
    auto& card = isOpponent ? controller->opponentIndicator : controller->playerIndicator;
    if (InGamePlayerIndicator* indicator = card.Get()) indicator->Initialize(*own);
}
}  // namespace

void PlayersIndicatorsController::InitializeIndicator(PlayerController& bike, bool isOpponent) {
    // Runs on the coroutine manager because there may be no controller yet to run it on.
    CoroutineManager::Instance().StartCoroutine(AttachWhenReady(&bike, isOpponent));
}

void PlayersIndicatorsController::Awake() {
    // Also releases the AttachWhenReady routines that are waiting for a controller.
    instance = this;
    restarted_ = GameController::OnBikeRestarted.Subscribe(
        *this, [this](const PlayerController& bike, int point) { OnBikeRestarted(bike, point); });
}

void PlayersIndicatorsController::OnDestroy() { restarted_.Reset(); }

void PlayersIndicatorsController::Start() { StartCoroutine(WaitToStart()); }

engine::Routine PlayersIndicatorsController::WaitToStart() {
    // Real time, so the delay passes even while the game's time scale is zero.
    co_await engine::WaitForSecondsRealtime{startDelay};
    canUpdate = true;
}

// A point counts as passed when the bike moves away from it and closer to the following one since
// the last measurement. With stored distances of 5.0 and 20.0, new ones of 5.4 and 19.6 raise the
// index by one; 5.4 and 20.3 do not. One call advances by at most one point.
void PlayersIndicatorsController::SetPlayerNearestCheckpoint(engine::Vector3 position, int& index,
                                                             double& distanceToNext,
                                                             double& distanceToSecond) {
    const auto& points = CourseControlPoints(splinePoints);
    // The code below reads points[i + 1], so at the end of the course the index and distances stay
    // as they are.
    if (!HasPointAfter(points, index)) return;
    const auto i = static_cast<std::size_t>(index);
    const double d1 = RoundedDistance(position, points[i]);
    const double d2 = RoundedDistance(position, points[i + 1]);
    if (d1 != distanceToNext && d1 > distanceToNext && d2 < distanceToSecond && d2 != distanceToSecond)
        ++index;
    MeasureCheckpoints(points, position, index, distanceToNext, distanceToSecond);
}

void PlayersIndicatorsController::OnBikeRestarted(const PlayerController& bike, int point) {
    // The index only moves forward past a point the bike rides by; a bike put back
    // elsewhere starts counting from where it now stands.
    const auto& points = CourseControlPoints(splinePoints);
    if (point < 0 || static_cast<std::size_t>(point) >= points.size()) return;
    const engine::Vector3 at = BodyPosition(bike);
    // Unlike Update, this may lower the index. Marking the rider as seeded keeps Update from
    // raising it again with the starting checkpoint, and measuring anew keeps distances from the
    // old spot out of the next comparison.
    if (&bike == BikeOf(playerIndicator)) {
        playerNearestCheckpoint = point;
        playerSeeded_ = true;
        MeasureCheckpoints(points, at, point, playerDistanceToNextCheckpoint,
                           playerDistanceToSecondCheckpoint);
    }
    if (&bike == BikeOf(opponentIndicator)) {
        opponentNearestCheckpoint = point;
        opponentSeeded_ = true;
        MeasureCheckpoints(points, at, point, opponentDistanceToNextCheckpoint,
                           opponentDistanceToSecondCheckpoint);
    }
}

void PlayersIndicatorsController::Update() {
    if (!canUpdate) return;
    const PlayerController* player = BikeOf(playerIndicator);
    const PlayerController* opponent = BikeOf(opponentIndicator);
    // Past this test both indicators and their bikes exist, which is why the indicators are
    // dereferenced unchecked further down.
    if (!GameFinishedCollision::instance || !player || !opponent) {
        if (engine::Text* text = textPositionOnGui.Get())
            text->SetText(LocalizationManager::GetText(kFirstText));
        return;
    }
    const engine::Vector3 playerAt = BodyPosition(*player);
    const engine::Vector3 opponentAt = BodyPosition(*opponent);
    const auto& points = CourseControlPoints(splinePoints);
    // Seeding waits until the course has points. The max keeps an index that is already further
    // along than the starting checkpoint.
    if (!playerSeeded_ && !points.empty()) {
        playerNearestCheckpoint = std::max(playerNearestCheckpoint, StartingCheckpoint(points, playerAt));
        playerSeeded_ = true;
    }
    if (!opponentSeeded_ && !points.empty()) {
        opponentNearestCheckpoint =
            std::max(opponentNearestCheckpoint, StartingCheckpoint(points, opponentAt));
        opponentSeeded_ = true;
    }
    // Both riders are brought up to date before the comparison, so it uses positions from the same
    // frame.
    SetPlayerNearestCheckpoint(playerAt, playerNearestCheckpoint, playerDistanceToNextCheckpoint,
                               playerDistanceToSecondCheckpoint);
    SetPlayerNearestCheckpoint(opponentAt, opponentNearestCheckpoint, opponentDistanceToNextCheckpoint,
                               opponentDistanceToSecondCheckpoint);

    if (GameController::gameState == GameState::GameStarted) {
        // The higher index leads; on equal indices the shorter distance to the next checkpoint
        // decides. With both at 7, a player at 12.5 leads an opponent at 14.0, and an exact tie
        // goes to the player.
        const bool playerLeads = playerNearestCheckpoint > opponentNearestCheckpoint ||
                                 (playerNearestCheckpoint == opponentNearestCheckpoint &&
                                  playerDistanceToNextCheckpoint <= opponentDistanceToNextCheckpoint);
        // The opponent's place, 0 for first and 1 for second; the player gets 1 - o. Both values
        // index positionSprites, so it needs two entries.
        const int o = playerLeads ? 1 : 0;
        const std::string opponentText = LocalizationManager::GetText(o == 1 ? kSecondText : kFirstText);
        const std::string playerText = LocalizationManager::GetText(o == 1 ? kFirstText : kSecondText);
        opponentIndicator->UpdatePosition(o, positionSprites[static_cast<std::size_t>(o)], opponentText);
        playerIndicator->UpdatePosition(1 - o, positionSprites[static_cast<std::size_t>(1 - o)], playerText);
        if (engine::Text* text = textPositionOnGui.Get()) text->SetText(playerText);
        if (engine::Animator* clock = timerTextAnimator.Get()) clock->SetBool(kWinningBool, o == 1);
    }
    // Comes after UpdatePosition because the label's colour and sign depend on the place. Outside
    // GameStarted the last place stays in use while the distance, a straight line between the
    // bikes, keeps updating.
    opponentIndicator->UpdateDistance(engine::Vector3::Distance(playerAt, opponentAt));
}
