/*
 * Reaches a Java plugin that watches whether the review sheet is on top. The three public calls go
 * through WithPlugin, which looks the class up on first use and turns an unreachable plugin into a
 * false result and one warning. The class handle and the two flags are shared in a single State,
 * which a static reset replaces.
 */
#include "game/services/rater/TopViewChecker.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "sdk/android/AndroidInterop.h"

namespace QEL::Rater {

namespace {

struct State {
    std::unique_ptr<sdk::android::AndroidJavaClass> javaClass;
    bool initialized = false;
    bool missingLogged = false;
};

// A local static is built on first use, so it is ready even for a call made while other globals
// are still being initialised.
State& S() {
    static State state;
    return state;
}

// A fresh State makes the next call look the class up again and lets the warning appear once more.
const bool kReset = engine::RegisterStaticReset([] { S() = State{}; });

void LogUnreachableOnce(const std::string& why) {
    if (S().missingLogged) return;
    S().missingLogged = true;
    engine::Debug::LogWarning("[Rater] top-view check unavailable: " + why);
}

// Runs a call of the plugin; false (logged once a run) when the plugin cannot be reached.
template <class Call>
bool WithPlugin(Call call) {
    // Done here so that no caller has to call Init first; repeated calls return at once.
    TopViewChecker::Init();
    State& s = S();
    if (!s.javaClass) {
        LogUnreachableOnce(std::string("no class ") + TopViewChecker::kPluginClass);
        return false;
    }
    // Java failures end here as a logged false, so the review flow goes on without the check.
    try {
        call(*s.javaClass);
        return true;
    } catch (const sdk::android::AndroidJavaException& e) {
        LogUnreachableOnce(e.what());
        return false;
    }
}

}  // namespace

void TopViewChecker::Init() {
    (void)kReset;
    State& s = S();
    if (s.initialized) return;
    // Set before the lookup, so a class that is absent is not searched for at every call.
    s.initialized = true;
    if (sdk::android::AndroidInterop::HasClass(kPluginClass))
        s.javaClass = std::make_unique<sdk::android::AndroidJavaClass>(kPluginClass);
}

void TopViewChecker::StartTopViewCheck() {
    WithPlugin([](sdk::android::AndroidJavaClass& plugin) { plugin.CallStatic<void>("startTopViewCheck"); });
}

void TopViewChecker::StopTopViewCheck() {
    WithPlugin([](sdk::android::AndroidJavaClass& plugin) { plugin.CallStatic<void>("stopTopViewCheck"); });
}

bool TopViewChecker::AppReviewFounded() {
    // Stays false when the plugin cannot be reached, which ReviewTest treats as a sheet that did
    // not appear.
    bool founded = false;
    WithPlugin([&](sdk::android::AndroidJavaClass& plugin) {
        founded = plugin.CallStatic<bool>("appReviewFounded");
    });
    return founded;
}

}  // namespace QEL::Rater
