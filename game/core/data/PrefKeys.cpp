/*
 * Builds the preference keys that depend on an id or a modifier. The prefixes are part of the
 * stored format: changing one leaves values saved under the old key unread.
 */
#include "game/core/data/PrefKeys.h"

#include <charconv>

namespace PrefKeys {

namespace {
std::string WithId(std::string_view prefix, int id) {
    // A 32-bit int needs at most 11 characters, sign included, so the conversion always fits and
    // its error code is not checked.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    std::string key(prefix);
    key.append(digits, end);
    return key;
}
}  // namespace

std::string BestTime(int mapId) { return WithId("bestTime_", mapId); }
std::string JumpEventBest(int difficultyId) { return WithId("jumpEventBest_", difficultyId); }

// The underscore is written even for an empty modifier, so "intro" becomes "intro_".
std::string UnlockAnimation(std::string_view animationKey, std::string_view modifier) {
    std::string key(animationKey);
    key += '_';
    key += modifier;
    return key;
}

std::string PacksBought(int packId) { return WithId("packs_bought_", packId); }
std::string PackActive(int packId) { return WithId("pack_active_", packId); }
std::string PackActivated(int packId) { return WithId("pack_activated_", packId); }
std::string PackEnd(int packId) { return WithId("pack_end_", packId); }

}  // namespace PrefKeys
