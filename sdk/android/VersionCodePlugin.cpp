/*
 * Answers a Java static call with a version code, either the one set as an override or else the
 * running application's, and keeps the override and the call count in file-level statics that a
 * registered reset clears.
 */
#include "sdk/android/VersionCodePlugin.h"

#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"

namespace sdk::android {

namespace {

std::optional<int>& OverrideCode() {
    static std::optional<int> code;
    return code;
}
std::atomic<int> gCalls{0};

const bool kReset = engine::RegisterStaticReset([] {
    OverrideCode().reset();
    gCalls = 0;
});

}  // namespace

JavaClassDefinition VersionCodePlugin::Definition() {
    JavaClassDefinition def;
    def.callStatic = [](const std::string& methodName, const JavaArgs& args) -> JavaValue {
        // A wrong name or any argument throws before the count, so rejected calls never show in
        // it.
        if (methodName != "getVersionCode" || !args.empty()) {
            throw AndroidJavaException("java.lang.NoSuchMethodError: " + methodName);
        }
        ++gCalls;
        if (OverrideCode()) return *OverrideCode();
        return engine::Application::versionCode();
    };
    return def;
}

void VersionCodePlugin::SetVersionCode(std::optional<int> code) { OverrideCode() = code; }
int VersionCodePlugin::getVersionCodeCalls() { return gCalls; }

}  // namespace sdk::android
