/*
 * Formats ride times and their gap to the best time; a gap is formatted as a positive amount with
 * its sign put in front.
 */
#include "game/duel/MatchSummaryTexts.h"

#include <cmath>

#include "game/core/util/TimeSpanText.h"

namespace MatchSummaryTexts {

std::string TimeText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    return TimeSpanText::FromSecondsFormatted(seconds, "mm\\:ss\\.ff");
}

// A time of 61.5 against a best of 60 gives "+00:01.50" in kLoss; 58.5 gives "-00:01.50" in kGain.
Difference DifferenceText(double time, double best) {
    const double d = time - best;
    if (!std::isfinite(d) || d == 0.0) return {};
    if (d > 0.0) return {"+" + TimeText(d), kLoss};
    return {"-" + TimeText(-d), kGain};
}

}  // namespace MatchSummaryTexts
