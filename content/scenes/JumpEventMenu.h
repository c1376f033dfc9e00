#pragma once

class EventLongestJumpMenu;

namespace content {

// The jump event's menu of one difficulty, into the main-menu scene being built, over a copy
// of the event road (JumpEventRoad.h) with its crate marks ("JumpEventRewardsMarks"), its
// own camera ("JumpEventMenuCamera", on only while the menu shows) and the personal-best
// line ("PersonalBestLine"). The menu ("JumpEventMenu", a full-screen menu on its own
// canvas, hidden) holds "DifficultyText", the top reward ("TopReward"), the crate labels'
// parent ("CrateRewards", labels from the template "CrateReward"), the personal-best label
// ("PersonalBestUi"), the attempts text "AttemptsText", the buttons "EnterButton",
// "BuyOneButton", "BuyFewButton", "EventBikeButton" and "CloseButton" (back to the list), and the event bike's stat bars.
// The menu is the event controller's event menu: the scene's own controller (the door's,
// JumpEventDoor.h), or one made here when the scene has none. Over the difficulty list.
EventLongestJumpMenu& CreateJumpEventMenu();

}  // namespace content
