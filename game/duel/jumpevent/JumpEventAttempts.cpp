/*
 * Counts the attempts and chooses their text from the arguments alone, reading no shared state, so
 * the caller supplies the profile.
 */
#include "game/duel/jumpevent/JumpEventAttempts.h"

#include "engine/format/NumberFormat.h"
#include "game/core/data/PrefsData.h"
#include "game/core/util/TextIds.h"

namespace JumpEventAttempts {

int Total(const PrefsData* profile) {
    return profile ? profile->jumpEventFreeAttempts + profile->jumpEventBoughtAttempts : 0;
}

RemainingText Remaining(int freeAttempts, int boughtAttempts) {
    const int total = freeAttempts + boughtAttempts;
    const std::string count = engine::NumberFormat::ToString(total);
    if (total != 1) return {TextId("amount_remaining_multiple"), {count}};
    // The total is exactly 1 here, so the bought count tells which kind is left.
    if (boughtAttempts == 1) return {TextId("amount_remaining_single"), {count}};
    return {TextId("amount_remaining_free"), {}};
}

}  // namespace JumpEventAttempts
