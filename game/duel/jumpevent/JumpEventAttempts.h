#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PrefsData;

// The player's jump attempts as the event's screens count and name them.
namespace JumpEventAttempts {

// Free plus bought attempts of the profile; 0 without one.
int Total(const PrefsData* profile);

// The remaining-attempts text of a profile with attempts left: its id and parameters.
struct RemainingText {
    std::string_view id;
    std::vector<std::string> params;
};
// "amount_remaining_multiple" with the total unless exactly one is left; of one, the bought
// one "amount_remaining_single" with the total, a free one "amount_remaining_free".
// Call it with a total above 0.
RemainingText Remaining(int freeAttempts, int boughtAttempts);

}  // namespace JumpEventAttempts
