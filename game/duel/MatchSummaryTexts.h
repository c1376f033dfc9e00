#pragma once

#include <string>

#include "engine/math/Color.h"

// The texts of the match summary.
namespace MatchSummaryTexts {

// A ride time: the seconds rounded to whole milliseconds, as two-digit minutes, seconds and
// hundredths ("01:01.23"; hundredths truncated, whole hours not shown). A time that is not
// finite or below 0 reads "00:00.00".
std::string TimeText(double seconds);

// The difference of a ride time to the best one: "+" (slower, red) or "-" (faster, green)
// and the difference as a time text; an empty text for none.
struct Difference {
    std::string text;
    engine::Color color = engine::Color::white();
};
Difference DifferenceText(double time, double best);

// "+n" in green or "-n" in red.
inline constexpr engine::Color kGain = engine::Color::green();
inline constexpr engine::Color kLoss = engine::Color::red();

}  // namespace MatchSummaryTexts
