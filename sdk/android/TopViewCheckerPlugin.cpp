/*
 * Answers whether a review sheet appeared during a check, by comparing counts of sheets shown.
 * Starting a check records ReviewManager's current count, stopping it freezes the later count, and
 * appReviewFounded reports whether the count grew in between. A new start discards the previous
 * result.
 */
#include "sdk/android/TopViewCheckerPlugin.h"

#include "engine/core/StaticReset.h"
#include "sdk/review/ReviewManager.h"

namespace sdk::android {

namespace {

struct State {
    bool checking = false;
    int shownAtStart = 0;
    int shownAtStop = 0;
    int startCalls = 0;
    int stopCalls = 0;
};

State& S() {
    static State state;
    return state;
}

const bool kReset = engine::RegisterStaticReset([] { S() = State{}; });

}  // namespace

JavaClassDefinition TopViewCheckerPlugin::Definition() {
    (void)kReset;
    JavaClassDefinition def;
    def.callStatic = [](const std::string& methodName, const JavaArgs& args) -> JavaValue {
        if (!args.empty()) throw AndroidJavaException("java.lang.NoSuchMethodError: " + methodName);
        State& s = S();
        const int shown = review::ReviewManager::sheetsShown();
        if (methodName == "startTopViewCheck") {
            ++s.startCalls;
            s.checking = true;
            s.shownAtStart = shown;
            s.shownAtStop = shown;
            return {};
        }
        if (methodName == "stopTopViewCheck") {
            ++s.stopCalls;
            // A stop without a running check leaves the earlier result as it was.
            if (s.checking) s.shownAtStop = shown;
            s.checking = false;
            return {};
        }
        if (methodName == "appReviewFounded") {
            // Started at 2 with 3 shown now gives true; after a stop at 2, a sheet shown later
            // does not count.
            return (s.checking ? shown : s.shownAtStop) > s.shownAtStart;
        }
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + methodName);
    };
    return def;
}

bool TopViewCheckerPlugin::checking() { return S().checking; }
int TopViewCheckerPlugin::startCalls() { return S().startCalls; }
int TopViewCheckerPlugin::stopCalls() { return S().stopCalls; }

}  // namespace sdk::android
