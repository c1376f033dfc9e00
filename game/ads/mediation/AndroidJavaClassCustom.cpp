/*
 * Wraps static calls into an Android class so that shared code can make them on any platform. The
 * constructor asks HasType, which tests the platform on first use and keeps the answer for all
 * instances; without interop, obj stays empty and CallStaticValue returns no value.
 */
#include "game/ads/mediation/AndroidJavaClassCustom.h"

#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"
#include "game/ads/mediation/Logger.h"

namespace QEL::Ads::Internal {

namespace {
struct TypeState {
    bool lookedUp = false;
    bool found = false;
};
TypeState& State() {
    static TypeState state;
    return state;
}
// After a reset the next HasType tests the platform again, and may log its error again.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { State() = {}; });
}  // namespace

void AndroidJavaClassCustom::SetType() {
    State().lookedUp = true;
    // The engine's interop with Android classes exists on Android only.
    State().found = engine::Application::platform() == engine::RuntimePlatform::Android;
    if (!State().found) Logger::LogError(LogTag, "no interop with Android classes on this platform");
}

bool AndroidJavaClassCustom::HasType() {
    if (!State().lookedUp) SetType();
    return State().found;
}

AndroidJavaClassCustom::AndroidJavaClassCustom(const std::string& className) : className_(className) {
    if (!HasType()) {
        Logger::LogWarning(LogTag, "cannot bind " + className + ": no interop");
        return;
    }
    obj.emplace(className);
}

std::optional<sdk::android::JavaValue> AndroidJavaClassCustom::CallStaticValue(
    const std::string& methodName, const sdk::android::JavaArgs& args) {
    if (!obj) return std::nullopt;
    const sdk::android::JavaClassDefinition definition = sdk::android::AndroidInterop::FindClass(className_);
    // A class without a static-call handler gives the same empty result as missing interop, so a
    // caller cannot tell the two apart from the return value.
    if (!definition.callStatic) return std::nullopt;
    return definition.callStatic(methodName, args);
}

void AndroidJavaClassCustom::CallStatic(const std::string& methodName, const sdk::android::JavaArgs& args) {
    (void)CallStaticValue(methodName, args);
}

}  // namespace QEL::Ads::Internal
