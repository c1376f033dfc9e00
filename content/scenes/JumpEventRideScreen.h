#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class GameObject;
}
class ClickQteBar;
class MenuBase;
class SweetSpotBar;
struct JumpEventSO;

namespace content {

// What the event ride drives of its screens.
struct JumpEventRideScreen {
    engine::Handle<MenuBase> screen;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> speedText;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> distanceText;
    engine::Handle<SweetSpotBar> sweetSpotBar;
    engine::Handle<ClickQteBar> landQte;
    engine::Handle<engine::GameObject> failVignette;
    engine::Handle<MenuBase> tutorial;
};

// The jump event ride's screens, into the scene being built:
// - "JumpEventRideScreen" (a menu): its panel holds "SpeedText" and "DistanceText"
//   (labels of "velocity_metric" and "distance_metric"), "SweetSpotBar" (the run-up slider
//   with its "ProgressBar" fill and its rating texts), "LandQte" (the tap bar: "QteBar" fill,
//   the perfect-moment marker "PerfectMark", the whole-screen "TapButton", its rating texts)
//   and the crash's "EventFailVignette", hidden;
// - "JumpEventTutorialPopup" (a menu, hidden) with its "CloseButton" and "DontShowToggle" (ticked:
//   no tutorial from the next attempt on).
// The bars read `tuning`.
JumpEventRideScreen BuildJumpEventRideScreen(const std::shared_ptr<JumpEventSO>& tuning);

// The rating text template the quick-time bars spawn (the event tuning's `qteTextTemplate`).
inline constexpr const char* kQteTextTemplate = "QteText";

}  // namespace content
