/*
 * Runs the consent flow as a chain of callbacks and keeps its progress in one static record. A
 * failed update or the form's callback marks the step ended, with or without an error, and callers
 * poll for that end or for the time limit.
 */
#include "game/ads/game/CMPManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

namespace {

struct ConsentStep {
    bool started = false;
    bool ended = false;
    bool timedOut = false;
    double startedAt = 0.0;
};

ConsentStep& Step() {
    static ConsentStep step;
    return step;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { Step() = ConsentStep{}; });

std::string Describe(const sdk::consent::FormError& error) {
    return "error " + std::to_string(error.errorCode) + ": " + error.message;
}

}  // namespace

void CMPManager::Init() {
    // Set before the request, because a callback that came at once would otherwise have its end
    // mark overwritten.
    Step() = ConsentStep{true, false, false, engine::Time::realtimeSinceStartup()};
    sdk::consent::Consent::Instance().Update({}, &CMPManager::OnConsentInfoUpdated);
}

void CMPManager::OnConsentInfoUpdated(std::optional<sdk::consent::FormError> consentError) {
    if (consentError) {
        engine::Debug::LogError("[CMPManager] consent information update failed: " + Describe(*consentError));
        Step().ended = true;
        return;
    }
    sdk::consent::Consent::Instance().LoadAndShowConsentFormIfRequired(
        [](std::optional<sdk::consent::FormError> formError) {
            if (formError)
                engine::Debug::LogError("[CMPManager] consent form failed: " + Describe(*formError));
            Step().ended = true;
        });
}

bool CMPManager::ConsentStepEnded() {
    ConsentStep& step = Step();
    if (!step.started || step.ended) return true;
    // At 9.9 seconds the answer is still false, at 10 it is true. `ended` stays unset on a
    // timeout; `timedOut` only keeps repeated polls from logging again.
    if (engine::Time::realtimeSinceStartup() - step.startedAt < kConsentWaitSeconds) return false;
    if (!step.timedOut) {
        step.timedOut = true;
        engine::Debug::LogWarning("[CMPManager] no consent answer within 10 s: the ads start without it");
    }
    return true;
}
