/*
 * Rides the course by code until the speed levels off, then brakes and prints the measurement.
 * While riding and braking, SteerAlong runs before each frame: it reads the bike's pose, asks the
 * pursuit for a steer and writes it into the bike's input. The brake tool in the scene does the
 * measuring, and its collecting flag and text tell this code when it has finished and what to
 * print. Loading, riding and braking share the caller's frame budget.
 */
#include "app/kordavin/BrakeTestMode.h"

#include <algorithm>
#include <sstream>

#include "app/kordavin/CoursePursuit.h"
#include "app/kordavin/RideParts.h"
#include "content/scenes/RideTestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/format/NumberFormat.h"
#include "engine/geometry/Spline.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/config/PlayerParametersSO.h"
#include "game/core/config/RideTuningAssets.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/PlayerInput.h"
#include "game/ride/testtools/ManualJoystickController.h"

namespace {

// Turns counted frames into seconds, so the printed time holds only when the engine steps at this
// rate.
constexpr int kFramesPerSecond = 60;
// The speed has stopped growing when a second adds less than this (km/h).
constexpr float kSteadyGain = 0.05f;

std::string F(float v, int decimals) { return engine::NumberFormat::Fixed(v, decimals); }

// The steering that keeps the bike on the course, into its input.
void SteerAlong(CoursePursuit& pursuit, PlayerController& hub) {
    engine::Rigidbody* body = hub.GetPlayerRigidbody();
    PlayerInput* input = hub.input.Get();
    if (!body || !input) return;
    // Asked for on every call, because the speed is one of its arguments and changes from frame to
    // frame.
    const float fullSteer = PlayerParameters::GetGlobalConfig()->GetSteeringAngle(hub.PlayerSpeed, hub);
    const auto command = pursuit.Steer(body->position(), body->rotation() * engine::Vector3::forward(),
                                       hub.PlayerSpeed, fullSteer);
    // Kept within -1 to 1: a command of 1.4 goes in as 1.
    input->Horizontal = std::clamp(command.steer, -1.0f, 1.0f);
}

}  // namespace

int RunBrakeTest(engine::Engine& game, const RunnerMode& mode, const std::string& mapScene, int& frame,
                 int lastFrame, const std::function<void(const std::string&)>& say) {
    EquipParts(mode.parts == "best");
    content::SetRideTestMap(mapScene);
    engine::SceneManager::LoadScene("RideTest");
    auto step = [&] {
        game.Step();
        ++frame;
    };
    while (frame < lastFrame && engine::SceneManager::GetActiveScene().name() != "RideTest") step();
    step();
    PlayerController* hub = PlayerController::Instance.Get();
    auto* tools = engine::FindObjectOfType<ManualJoystickController>();
    engine::GameObject* splineObject = engine::GameObject::Find("Spline");
    auto* spline = splineObject ? splineObject->GetComponent<engine::Spline>() : nullptr;
    // The scene's name is not tested again after the loop; a missing bike, tool or spline is what
    // counts as not loaded.
    if (!hub || !tools || !spline) {
        say("the ride test course did not load within the frames");
        return 3;
    }
    CoursePursuit pursuit(spline->WorldControlPoints());
    const float topSpeed = PlayerParameters::GetConfig(true)->GetMaxSpeed(*hub);
    say("brake test on " + mapScene + " with the " + mode.parts + " parts: top speed " + F(topSpeed, 2) +
        " km/h, brakes " + F(PlayerParameters::GetConfig(true)->GetBrakesPower(), 1));

    // Auto-ride until the speed holds.
    float lastSecond = -1.0f;
    int rode = 0;
    while (frame < lastFrame && hub->PlayerSpeed < topSpeed) {
        SteerAlong(pursuit, *hub);
        step();
        // The speed is compared once every 60 frames, as the gain over a single frame could be
        // tiny while the bike still accelerates. lastSecond starts at -1, so a bike still at 0
        // after the first second shows a gain of 1 and rides on. Later, going from 31.20 to 31.23
        // gains 0.03, below 0.05, and ends the ride.
        if (++rode % kFramesPerSecond != 0) continue;
        if (hub->PlayerSpeed - lastSecond < kSteadyGain) break;
        lastSecond = hub->PlayerSpeed;
    }
    say("rode " + F(static_cast<float>(rode) / kFramesPerSecond, 2) + " s to " + F(hub->PlayerSpeed, 2) +
        " km/h; braking");

    // One frame runs between this call and the first look at isCollectingStats; a flag still unset
    // when the loop below begins would end it at once.
    tools->OnBrake();
    SteerAlong(pursuit, *hub);
    step();
    while (frame < lastFrame && tools->brakeStats.isCollectingStats) {
        SteerAlong(pursuit, *hub);
        step();
    }
    // Both are needed for a result: the flag cleared and a text to print.
    if (tools->brakeStats.isCollectingStats || tools->brakeStats.text.empty()) {
        say("the bike did not stop within the frames");
        return 3;
    }
    std::istringstream lines(tools->brakeStats.text);
    for (std::string line; std::getline(lines, line);) say(line);
    return 0;
}
