#pragma once

#include <string>

class EventLongestJumpMenu;

// The jump event's menu as the player reads it, on one line: the difficulty, the attempts
// text (or the two packs to buy when no attempt is left), each crate still to win with its
// label ("14 m: Silver crate") and the number of marks on the road, and the personal best ("Personal
// best: 17.25 m", or "no best").
std::string DescribeJumpEventMenu(const EventLongestJumpMenu& menu);
