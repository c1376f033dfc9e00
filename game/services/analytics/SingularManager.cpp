#include "game/services/analytics/SingularManager.h"

#include "engine/core/StaticReset.h"
#include "sdk/attribution/Attribution.h"

namespace {
bool singularInitialized = false;
[[maybe_unused]] const bool resetRegistered =
    engine::RegisterStaticReset([] { singularInitialized = false; });
}  // namespace

void SingularManager::Init() {
    if (singularInitialized) return;
    singularInitialized = true;
    sdk::attribution::Attribution::Instance().Initialize();
}

bool SingularManager::initialized() { return singularInitialized; }
