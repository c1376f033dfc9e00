#pragma once

namespace content {

// "JumpEvent": the longest-jump event's course (map 6, designed in "Maps/JumpEvent"): a
// run-up, the kicker's lip, a long landing hill and an out-run, without a finish line. Its
// road wears the event material "JumpEventRoadMat" that paints the crate bands; the lip
// carries the ramp trigger ("RampTrigger") and the lip's pose ("StartJumpPos"); the in-air
// trigger ("InAirTrigger") answers when the descending bike nears the ground. With them:
// the crate marks ("JumpEventRewardsMarks"), the landing camera's target
// ("CameraLandPosTarget"), the event camera's animator ("JumpEventCamera"), the countdown
// popup, the ride screen and the tutorial popup (JumpEventRideScreen.h). The bike is the
// template "Prefabs/Bike"; the marks and crates are the templates below.
void RegisterJumpEventScene();

inline constexpr const char* kJumpEventScene = "JumpEvent";
inline constexpr const char* kJumpEventMarkPath = "Prefabs/JumpEventMark";
inline constexpr const char* kJumpEventMarkCratePath = "Prefabs/JumpEventMarkCrate";
// The event road's material: its name is the event tuning's `roadMat`.
inline constexpr const char* kJumpEventRoadMat = "JumpEventRoadMat";
// The event camera's clips, by name among the assets (their lengths are the ride's waits).
inline constexpr const char* kEventStartCameraClip = "JumpEventStartCamera";
inline constexpr const char* kPlayerLandedCameraClip = "JumpEventPlayerLanded";
inline constexpr const char* kBoxCollectedClip = "JumpEventBoxCollected";
// How high above the ground the descending bike's body is when the tap bar comes up.
inline constexpr float kInAirTriggerHeight = 10.0f;

}  // namespace content
