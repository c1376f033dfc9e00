#pragma once

namespace engine {
class Transform;
}
class BadgeRotationController;
class UiManager;

namespace content {

// The jump event's door in the main menu, into the scene being built:
// - on `mainPanel`, "JumpEventButton" (the event's open button, usable while the event is
//   open; a caption of "jump_event_title");
// - "JumpEventBadge" with its "Badge" (the button, with the attempts text "JumpsText"),
//   placed in `badges` and counted by it when given, else on `mainPanel`;
// - "JumpEventDifficulties" (a menu, hidden; over the main screen, under an event menu of
//   order kJumpEventMenuOrder): its panel holds the title "Title" ("event_time_to_start" /
//   "event_time_to_finish"), the time left "EndTime", the list "Difficulties" with one
//   "Difficulty<index>" per difficulty (a button with its "DifficultyText") and the
//   "CloseButton"; its canvas object carries the event's controller, which the registry
//   holds as `eventLongestJumpController`.
void CreateJumpEventDoor(UiManager& registry, engine::Transform& mainPanel, BadgeRotationController* badges);

// The difficulty list's canvas order, and the lowest order an event menu over it takes.
inline constexpr int kJumpEventDifficultiesOrder = 12;
inline constexpr int kJumpEventMenuOrder = 14;

}  // namespace content
