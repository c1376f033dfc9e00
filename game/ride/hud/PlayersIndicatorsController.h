#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Sprite;
class Text;
}  // namespace engine

class InGamePlayerIndicator;
class PlayerController;

// Follows both bikes of a duel along the course and decides who leads: the rider past
// more control points, or on the same one closer to the next (a tie goes to the player).
// It feeds the two rider cards with place and distance, the overlay's place text, and the
// race clock's "winning" look.
class PlayersIndicatorsController : public engine::Behaviour {
public:
    static engine::Handle<PlayersIndicatorsController> instance;

    // Gives the player's or the opponent's card its bike, once this controller exists
    // (waited for frame by frame on the shared routine host).
    static void InitializeIndicator(PlayerController& bike, bool isOpponent);

    // Real-time seconds before the places are first computed.
    float startDelay = 5.0f;
    bool canUpdate = false;
    engine::Handle<InGamePlayerIndicator> playerIndicator;
    engine::Handle<InGamePlayerIndicator> opponentIndicator;
    engine::Handle<engine::Text> textPositionOnGui;
    engine::Handle<engine::Animator> timerTextAnimator;
    // [0] first place, [1] second.
    std::array<std::shared_ptr<engine::Sprite>, 2> positionSprites;

    int playerNearestCheckpoint = 0;
    int opponentNearestCheckpoint = 0;
    double playerDistanceToNextCheckpoint = 0.0;
    double opponentDistanceToNextCheckpoint = 0.0;
    double playerDistanceToSecondCheckpoint = 0.0;
    double opponentDistanceToSecondCheckpoint = 0.0;
    std::vector<engine::Vector3> splinePoints;

    // Advances `index` when the rider at `position` has passed its point (away from it,
    // closing on the next), then measures both distances anew.
    void SetPlayerNearestCheckpoint(engine::Vector3 position, int& index, double& distanceToNext,
                                    double& distanceToSecond);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr const char* kFirstText = "position_1";
    static constexpr const char* kSecondText = "position_2";
    static constexpr const char* kWinningBool = "winning";

private:
    engine::Routine WaitToStart();
    void OnBikeRestarted(const PlayerController& bike, int point);
    // Whether each rider's index has been set from where its bike stood.
    bool playerSeeded_ = false;
    bool opponentSeeded_ = false;
    engine::Subscription restarted_;
};
