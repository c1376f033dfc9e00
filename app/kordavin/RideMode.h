#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/kordavin/RunnerModes.h"

namespace engine {
class Engine;
}

// Frames a ride needs at 60 frames a second (the count and the slowest map), with room.
inline constexpr int kRideFrames = 12000;

// The scene of the map `--ride` names, or none when no map has that id or its scene was
// not built.
std::optional<std::string> RideScene(const RunnerMode& mode);

class InputController;
class PlayerController;

// What a mode riding the single ride adds to it: once the race scene has its bike.
struct RideHooks {
    std::function<void(PlayerController&)> bikeReady;
};

// From the main menu to the race: the map chosen and the Play button pressed as soon as a
// player could, then the frames until the race scene has its bike, course and controls.
// Returns the controls, or none (said why) when the frames ran out first.
InputController* EnterRace(engine::Engine& game, const std::string& scene, int& frame, int lastFrame,
                           const std::function<void(const std::string&)>& say);

class RideDriver;

// The runner's hands on the race scene's course (the controlled bike, the scheme's
// controls), with the jump and camera reports; without hands when the player at the window
// rides.
// Needs the course (CurrentSpline) and the controlled bike.
RideDriver* DriveTheCourse(InputController& controls, int scheme, bool playerRides,
                           const std::function<void(const std::string&)>& say);

// The single ride, once the player is signed in: the chosen parts on the bike (in memory
// only), the scheme set as the debug panel sets it, the map chosen and the main menu's
// Play button pressed; then the hands ride the course to the finish. Counts its frames into
// `frame`, up to `lastFrame`. Returns 0 finished, 3 not finished within the frames.
int RunRide(engine::Engine& game, const RunnerMode& mode, const std::string& scene, int& frame, int lastFrame,
            const std::function<void(const std::string&)>& say, const RideHooks& hooks = {});
