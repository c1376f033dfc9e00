#pragma once

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/base/Singleton.h"
#include "game/duel/match/GameState.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

class PlayerController;

// The race scene's hub: it mirrors the duel's state, keeps the clock of a single ride,
// spawns the bike of a single ride, raises the finish and restart events, puts a bike
// back onto the course, and starts the finish camera.
class GameController : public Singleton<GameController> {
public:
    // The duel's state as this scene saw it change.
    static GameState gameState;
    // The clock of a single ride, seconds; 0 at the start.
    static float gameTime;
    // The championship and map being entered (written by the championship menu).
    static int currentChampionshipId;
    static int currentMapId;
    // Raised by the finish line with the ride's time (gameTime).
    static engine::Event<float> OnGameFinished;
    // Raised by the race screen's restart button before it restarts the bike.
    static engine::Event<> OnRestartBike;
    // Raised by every RestartPlayer that moved a bike, with the control point it was put at:
    // whoever tracks that bike's progress starts again from there.
    static engine::Event<const PlayerController&, int> OnBikeRestarted;
    // Seconds the match summary gives the finish camera.
    static inline float playerShowcaseTime = 2.0f;

    // The player's bike template, and where a single ride spawns it (the map's spawn
    // marker "StartPosManualJoystick" when the scene leaves it unset).
    std::optional<engine::Prefab> playerBike;
    engine::Handle<engine::Transform> startPosManualJoystick;
    engine::Handle<engine::Animator> gameFinishCameraAnimation;
    engine::Handle<engine::Transform> rotationHelper;
    // The course's control points in world space, read once.
    std::vector<engine::Vector3> splinePoints;
    // Set by the race screen once its count is over.
    bool canUpdateGameTimer = false;
    // The bike a single ride spawned.
    engine::Handle<PlayerController> spawnedBike;

    // Scratch values of the last respawn.
    engine::Vector3 playerPos;
    std::vector<float> distances;
    engine::Vector3 targetPos;
    engine::Vector3 positionToLook;
    engine::Quaternion destinationRot;
    engine::Handle<engine::Rigidbody> movedBody;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Puts the bike back on the course at the nearest control point, facing the next one,
    // standing still. A bike that tracks its progress is only put back from its last
    // passed point to a few ahead. Returns the point chosen, -1 when the course has none
    // (the bike then stays where it is).
    int RestartPlayer(PlayerController& bike);

    // Shows the finish camera, if a race scene is up.
    static void StartGameFinishCameraShowcase();

    // The name of the map's spawn marker.
    static constexpr const char* kSpawnMarkerName = "StartPosManualJoystick";
    // How many control points past a bike's last passed one a respawn may choose.
    static constexpr int kRespawnLookAhead = 4;

private:
    const std::vector<engine::Vector3>& SplinePoints();
    void SpawnPlayerBike();
    engine::Subscription stateSubscription_;
};

// The control point a bike at `position` is put back at: the nearest (straight-line) of
// points first..last, the earlier one on equal distances; -1 for an empty range.
int NearestControlPoint(const std::vector<engine::Vector3>& points, engine::Vector3 position, int first,
                        int last);
