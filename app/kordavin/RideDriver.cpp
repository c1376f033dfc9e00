/*
 * Steers the bike along the course and gathers the ride's figures. Update first catches a respawn
 * and resets the pursuit's progress, then asks the pursuit for a steering command and passes it to
 * the hands while the race runs. The distance covered is the pursuit's progress index turned into
 * metres by AlongPoints.
 */
#include "app/kordavin/RideDriver.h"

#include <cmath>

#include "engine/format/NumberFormat.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/controls/InputController.h"
#include "game/ride/track/BikePathController.h"
#include "game/ride/track/GameController.h"

namespace {

// A bike that moves this far within a frame was put back on the course.
constexpr float kRespawnJump = 5.0f;
constexpr float kReportEvery = 10.0f;

std::string F(float v, int decimals) { return engine::NumberFormat::Fixed(v, decimals); }

}  // namespace

float AlongPoints(const std::vector<engine::Vector3>& points, int index) {
    float along = 0.0f;
    // An index past the end stops at the last point; an index of 0 gives 0.
    for (int i = 1; i <= index && i < static_cast<int>(points.size()); ++i) {
        engine::Vector3 d = points[static_cast<std::size_t>(i)] - points[static_cast<std::size_t>(i - 1)];
        // Height is dropped, so a step of (3, 4, 4) counts as 5 m.
        d.y = 0.0f;
        along += d.magnitude();
    }
    return along;
}

float RideDriver::along() const {
    return pursuit ? AlongPoints(pursuit->points(), pursuit->progress()) : 0.0f;
}

void RideDriver::Update() {
    PlayerController* hub = bike.Get();
    InputController* input = controls.Get();
    if (!hub || !input || !pursuit) return;
    engine::Rigidbody& body = *hub->playerRigidbody;
    const engine::Vector3 position = body.position();

    if (havePosition_ && (position - lastPosition_).magnitude() > kRespawnJump) {
        ++respawns_;
        // The point the course put the bike back at.
        const BikePathController* path = hub->bikePathController.Get();
        const int point = path ? path->passedPoint : pursuit->progress();
        // Has to come before Steer, which would otherwise go on from the progress made before the
        // jump.
        pursuit->SetProgress(point);
        if (say)
            say("respawn at point " + std::to_string(point) + ", t " + F(GameController::gameTime, 1) + " s");
    }
    lastPosition_ = position;
    havePosition_ = true;

    const bool racing = GameController::gameState == GameState::GameStarted && !hub->IsRideFinished();
    if (racing) topSpeed_ = std::fmax(topSpeed_, hub->PlayerSpeed);
    const float fullSteer = PlayerParameters::GetGlobalConfig()->GetSteeringAngle(hub->PlayerSpeed, *hub);
    const auto command =
        pursuit->Steer(position, body.rotation() * engine::Vector3::forward(), hub->PlayerSpeed, fullSteer);
    if (racing && hands) hands->Steer(command.steer, *input);

    // A loop, so a long frame still prints each mark it passed: going from 9.9 s to 30.2 s prints
    // 10, 20 and 30, all with the current figures.
    while (say && GameController::gameTime >= nextReport_) {
        say("t " + F(nextReport_, 1) + " s: " + F(along(), 0) + "/" + F(finishAlong, 0) + " m, " +
            F(hub->PlayerSpeed, 1) + " km/h");
        nextReport_ += kReportEvery;
    }
}
