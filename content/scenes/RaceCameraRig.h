#pragma once

class CameraController;

namespace content {

// The race scene's camera rig: the main camera (tagged "MainCamera", with its camera brain),
// the virtual camera it shows (off until the race camera's start) and the race camera that
// drives it. Called once by a scene that rides a bike.
CameraController& CreateRaceCameraRig();

}  // namespace content
