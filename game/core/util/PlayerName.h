#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The rule for a player name typed into the game. Names reach other players' screens, so
// what is sent is well-formed UTF-8 without control or direction-override characters,
// trimmed of blanks at both ends, and at most kMaxPlayerNameLength characters. An empty
// result means there is no name to send.
inline constexpr std::size_t kMaxPlayerNameLength = 24;

std::string CleanPlayerName(std::string_view typed);
