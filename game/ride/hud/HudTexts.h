#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "game/services/localization/LocalizedLabels.h"

// The texts the race overlay writes, and how it writes them into its labels.
namespace hud {

inline constexpr const char* kVelocityText = "velocity_metric";
inline constexpr const char* kDistanceText = "distance_metric";
inline constexpr const char* kNoBoosterText = "no_boost";
// Our own rank-point icon in front of the number: the one markup in a card.
inline constexpr const char* kRankPointsIcon = "<sprite=3>";
// The distance to a leading opponent, and to one behind.
inline const engine::Color kBehindColor{1.0f, 0.0f, 0.0f, 1.0f};
inline const engine::Color kAheadColor{0.0f, 1.0f, 0.0f, 1.0f};

// Race seconds as minutes and seconds ("mm\:ss"): 83.9 s is "01:23"; past an hour the
// minutes start again from 00.
std::string ClockText(double seconds);
// The speed parameter of "velocity_metric": km/h without decimals.
std::string SpeedText(float kmh);
// The parameter of "distance_metric": " + 12.3" while the opponent leads, "12.3" otherwise.
std::string DistanceText(float metres, bool opponentLeads);

// Shows the text of `id` (with `params`) in `label`. An id the language tables lack shows
// the tables' placeholder and is logged once.
void ShowText(QEL::Localization::TMProLocalizedLabel& label, std::string_view id,
              const std::vector<std::string>& params = {});

}  // namespace hud
