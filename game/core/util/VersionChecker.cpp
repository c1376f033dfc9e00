/*
 * Reads the Android version code through a Java class wrapper that is created when first needed
 * and kept until a static reset clears it.
 */
#include "game/core/util/VersionChecker.h"

#include "engine/core/StaticReset.h"

namespace {
bool gInitialized = false;
const bool kReset = engine::RegisterStaticReset([] { gInitialized = false; });
}  // namespace

std::unique_ptr<sdk::android::AndroidJavaClass>& VersionChecker::javaClass() {
    static std::unique_ptr<sdk::android::AndroidJavaClass> cls;
    // Being a static local, this registers the reset once, on the first call.
    static const bool reset = engine::RegisterStaticReset([] { cls.reset(); });
    (void)reset;
    return cls;
}

void VersionChecker::Init() {
    javaClass() = std::make_unique<sdk::android::AndroidJavaClass>(kPluginClass);
    gInitialized = true;
}

int VersionChecker::GetBundleVersionCode() {
    // The flag and the wrapper are cleared by separate reset callbacks, so either one missing
    // leads to a new binding.
    if (!gInitialized || !javaClass()) Init();
    return javaClass()->CallStatic<int>("getVersionCode");
}

bool VersionChecker::initialized() { return gInitialized; }
