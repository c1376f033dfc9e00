#pragma once

namespace content {

// The main menu's booster screens, each kept for the run by its first copy: the pre-race
// booster menu ("ChooseBoosterMenu"), the purchase popup ("BuyBoosterPopup") and the offer
// of a booster for a video after a lost duel ("BoosterAdPopup", with its reward and info
// panels).
void BuildBoosterScreens();

}  // namespace content
