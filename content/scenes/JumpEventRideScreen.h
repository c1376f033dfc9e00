#pragma once

namespace content {

// The jump event ride's screens, into the scene being built:
// - "JumpEventRideScreen" (a menu): its panel holds "SpeedText" and "DistanceText"
//   (labels of "velocity_metric" and "distance_metric"), "SweetSpotBar" (the run-up slider
//   with its "ProgressBar" fill and its rating texts), "LandQte" (the tap bar: "QteBar" fill,
//   the perfect-moment marker "PerfectMark", the whole-screen "TapButton", its rating texts)
//   and the crash's "EventFailVignette", hidden;
// - "JumpEventTutorialPopup" (a menu, hidden) with its "CloseButton".
void BuildJumpEventRideScreen();

// The rating text template the quick-time bars spawn (the event tuning's `qteTextTemplate`).
inline constexpr const char* kQteTextTemplate = "QteText";

}  // namespace content
