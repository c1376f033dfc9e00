#pragma once

// Paying one reward line of the server's own tables into the profile.

#include <optional>

#include "game/core/data/PrefsData.h"
#include "game/core/data/Records.h"
#include "sdk/localbackend/LocalBackend.h"

namespace server {

// A reward of a crate: its type names one ("gold_crate").
bool IsCrateReward(const Reward& reward);

// Pays a soft, hard or card reward (a part type's name, `reward_index` the part); none when
// paid, else the refusal. Crates are each caller's own: a slot, or opened at once.
std::optional<sdk::backend::LocalAnswer> PayPlainReward(PrefsData& profile, const Reward& reward);

}  // namespace server
