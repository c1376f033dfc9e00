#include "game/core/remote/FbRemoteConfig.h"

#include "engine/core/StaticReset.h"

LeagueConfig FbRemoteConfig::leagueConfig;
std::string FbRemoteConfig::longestJumpData;

void FbRemoteConfig::Reset() {
    leagueConfig = {};
    longestJumpData.clear();
}

namespace {
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] { FbRemoteConfig::Reset(); });
}  // namespace
