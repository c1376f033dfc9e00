/*
 * Holds the ride's shared state and places bikes on the course. The static gameState follows the
 * network client's state event from Awake on; a single ride also sets it in Start and creates its
 * bike from the template at the spawn marker. RestartPlayer later puts a bike back on a control
 * point near its recorded progress, facing the next one, and raises OnBikeRestarted so that
 * listeners can follow. Its search, NearestControlPoint, also serves the bikes' progress tracking
 * and the choice of the starting checkpoint.
 */
#include "game/ride/track/GameController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/track/BikePathController.h"
#include "game/ride/track/CheckpointDistance.h"

GameState GameController::gameState = GameState::WaitForPlayersToJoin;
float GameController::gameTime = 0.0f;
int GameController::currentChampionshipId = 0;
int GameController::currentMapId = 0;
engine::Event<float> GameController::OnGameFinished;
engine::Event<> GameController::OnRestartBike;
engine::Event<const PlayerController&, int> GameController::OnBikeRestarted;

namespace {

// The first four values repeat the definitions above, so a changed default has to be changed in
// both places.
const bool registered = engine::RegisterStaticReset([] {
    GameController::gameState = GameState::WaitForPlayersToJoin;
    GameController::gameTime = 0.0f;
    GameController::currentChampionshipId = 0;
    GameController::currentMapId = 0;
    GameController::OnGameFinished.Clear();
    GameController::OnRestartBike.Clear();
    GameController::OnBikeRestarted.Clear();
    GameController::playerShowcaseTime = 2.0f;
});

}  // namespace

// Finds the index of the nearest point from `first` to `last`, both included. The range is cut to
// the list: with 10 points, 8 to 13 compares points 8 and 9. An empty list or range gives -1, and
// of two equally near points the lower index wins, because only a smaller distance replaces the
// best.
int NearestControlPoint(const std::vector<engine::Vector3>& points, engine::Vector3 position, int first,
                        int last) {
    if (points.empty()) return -1;
    if (first < 0) first = 0;
    if (last >= static_cast<int>(points.size())) last = static_cast<int>(points.size()) - 1;
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = first; i <= last; ++i) {
        float d = engine::Vector3::Distance(position, points[static_cast<std::size_t>(i)]);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void GameController::Awake() {
    // The finish camera's animation stays off until StartGameFinishCameraShowcase switches it on.
    if (auto* animator = gameFinishCameraAnimation.Get()) animator->SetEnabled(false);
    engine::GameObject& helper = engine::GameObject::Create("rotationHelper");
    // The controller outlives the race's scenes (it is a component singleton): its helper is
    // its child, so that a later duel's respawn still has it.
    helper.transform().SetParent(&transform(), false);
    rotationHelper = &helper.transform();
    stateSubscription_ = NetworkClientActions::OnGameStateChanged().Subscribe(
        *this, [](GameState state) { gameState = state; });
    RegisterSingleton();
}

void GameController::Start() {
    gameTime = 0.0f;
    // Online the state arrives through the subscription made in Awake, and no bike is created
    // here.
    if (NetworkClient::IsOnlineGame) return;
    // A duel left mid-race leaves its last state behind; a single ride starts before its
    // count, so that nothing releases the bike early.
    gameState = GameState::BeforeStartCountdown;
    SpawnPlayerBike();
}

void GameController::SpawnPlayerBike() {
    // A marker that is already set is kept; the search by name is only the fallback.
    if (!startPosManualJoystick) {
        if (engine::GameObject* marker = engine::GameObject::Find(kSpawnMarkerName))
            startPosManualJoystick = &marker->transform();
    }
    const engine::Transform* at = startPosManualJoystick.Get();
    if (!playerBike || !at) {
        engine::Debug::LogError(
            "[GameController] no bike template or no spawn marker: no bike for this ride");
        return;
    }
    // Placed before its hooks run, so that the bike remembers the marker as its start.
    engine::Prefab held = *playerBike;
    // Only the copy is made inactive, so the template keeps its own setting. The new bike stays
    // inactive until SetActive(true), which comes after it has been placed.
    held.active = false;
    engine::GameObject& bike = engine::Instantiate(held);
    bike.transform().SetPositionAndRotation(at->position(), at->rotation());
    bike.SetActive(true);
    spawnedBike = bike.GetComponent<PlayerController>();
}

void GameController::Update() {
    // A single ride counts its own time, and only while canUpdateGameTimer is set.
    if (!NetworkClient::IsOnlineGame && canUpdateGameTimer) gameTime += engine::Time::deltaTime();
    NetworkClient::UpdateGameTimer();
}

void GameController::OnDestroy() {
    stateSubscription_.Reset();
    // The event is static, so its listeners would otherwise outlast this controller.
    OnGameFinished.Clear();
}

const std::vector<engine::Vector3>& GameController::SplinePoints() { return CourseControlPoints(splinePoints); }

// Returns the index of the control point the bike was put on, or -1 when it stays where it is.
int GameController::RestartPlayer(PlayerController& bike) {
    engine::Rigidbody* body = bike.playerRigidbody.Get();
    const auto& points = SplinePoints();
    if (points.empty() || !body) {
        engine::Debug::LogError(
            "[GameController] RestartPlayer: the course has no control points; the bike stays");
        return -1;
    }
    // Set only after the checks above, so a restart that cannot be carried out leaves the input
    // untouched.
    if (PlayerInput* input = bike.input.Get()) input->restartBike = true;
    playerPos = body->position();

    // From the bike's last passed point to a few ahead, where it tracks its progress:
    // a course that passes near itself must not carry a bike ahead or back.
    int first = 0;
    int last = static_cast<int>(points.size()) - 1;
    BikePathController* progress = bike.bikePathController.Get();
    if (progress && progress->passedPoint >= 0) {
        // With passedPoint at 4 the candidates are points 4 to 4 + kRespawnLookAhead; the search
        // cuts the upper end to the list. A bike without recorded progress is compared with the
        // whole course.
        first = progress->passedPoint;
        last = first + kRespawnLookAhead;
    }
    // Filled for the whole course, while the target below comes only from the range just chosen.
    distances.clear();
    for (const auto& p : points) distances.push_back(engine::Vector3::Distance(playerPos, p));
    const int target = NearestControlPoint(points, playerPos, first, last);
    targetPos = points[static_cast<std::size_t>(target)];
    body->SetPosition(targetPos);

    // Facing the next point, level: the look point at the body's own height.
    const std::size_t next = static_cast<std::size_t>(target) + 1 < points.size()
                                 ? static_cast<std::size_t>(target) + 1
                                 : static_cast<std::size_t>(target);
    positionToLook = points[next];
    // With the body at height 5 and the next point at height 8, the look point is lowered to 5, so
    // the bike is not pitched upwards.
    positionToLook.y = body->position().y;
    engine::Transform& helper = *rotationHelper;
    // The helper has to stand at the body's place before LookAt, since the direction is taken from
    // where it stands. It does the turning, and the body only receives the resulting rotation.
    helper.SetPosition(body->position());
    helper.LookAt(positionToLook);
    destinationRot = engine::Quaternion::Euler(helper.eulerAngles());
    body->SetRotation(destinationRot);
    body->SetVelocity(engine::Vector3::zero());
    movedBody = body;
    // Written before the event is raised, so a listener that reads passedPoint finds the new
    // value. DirectionChecker takes over the same index for the local bike.
    if (progress) progress->passedPoint = target;
    OnBikeRestarted.Raise(bike, target);
    return target;
}

// Does nothing without a controller or an animator. The animator was switched off in Awake, so it
// is enabled before it gets its trigger.
void GameController::StartGameFinishCameraShowcase() {
    GameController* controller = Instance();
    if (!controller) return;
    if (auto* animator = controller->gameFinishCameraAnimation.Get()) {
        animator->SetEnabled(true);
        animator->SetTrigger("show");
    }
}
