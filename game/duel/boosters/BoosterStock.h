#pragma once

#include <string>

struct Booster;

// What the booster screens read of the profile mirror and the remote booster list.
namespace booster_stock {

// Boosters of `id` the player owns: none without a profile, and none for an id beyond the
// profile's list (or below it).
int Owned(int id);
// The owned count as the screens show it.
std::string OwnedText(int id);
// The remote booster at `position`, or none (no configuration, or beyond the list).
const Booster* AtPosition(int position);
// Booster ads watched today are below the daily limit (false without a profile or a
// configuration).
bool AdsLeftToday();

}  // namespace booster_stock
