#pragma once

class InputController;
namespace engine {
class Transform;
}

namespace content {

// The race overlay's controls under `parent` (a canvas): the speed blur over the screen,
// the input controller, and one panel per control scheme ("Controls/Scheme<N>/Panel"),
// of which only the scheme in force shows. Hold buttons "Accelerate" (schemes 3 and 4),
// "Brake", "Left" and "Right"; a "Slider" for 5 and 6; scheme 7 steers by tilt.
InputController& BuildControlsOverlay(engine::Transform& parent);

}  // namespace content
