/*
 * Plays a scripted consent flow in two stages, an information update and then a form. Each request
 * takes its next script step at once and schedules the answer, which changes the status and then
 * runs the callback. The status starts as Unknown, so a form request before a successful update
 * shows nothing.
 */
#include "sdk/consent/Consent.h"

#include <memory>

#include "engine/core/StaticReset.h"

namespace sdk::consent {

namespace {
std::mutex instanceMutex;
std::unique_ptr<Consent> instance;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    std::lock_guard lock(instanceMutex);
    instance.reset();
});

std::optional<FormError> ErrorOf(ScriptedResult result) {
    switch (result) {
        case ScriptedResult::Succeed:
            return std::nullopt;
        case ScriptedResult::Refuse:
            return FormError{1, "the consent service failed"};
        case ScriptedResult::Cancel:
            return FormError{2, "the consent request was canceled"};
    }
    return std::nullopt;
}
}  // namespace

Consent& Consent::Instance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = std::make_unique<Consent>();
    return *instance;
}

void Consent::Update(RequestParameters /*parameters*/,
                     std::function<void(std::optional<FormError>)> callback) {
    const ScriptStep step = update_.Next();
    StandInPump::Schedule(step, [this, step, callback = std::move(callback)] {
        auto error = ErrorOf(step.result);
        if (!error) {
            std::lock_guard lock(mutex_);
            // Read when the answer arrives, so a SetStatusFound made while the update is pending
            // still counts. A failed update keeps the old status.
            status_ = found_;
        }
        // Called with the mutex released: a callback that asks for status() would otherwise lock
        // it twice.
        if (callback) callback(error);
    });
}

ConsentStatus Consent::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool Consent::IsConsentFormAvailable() const {
    std::lock_guard lock(mutex_);
    return status_ == ConsentStatus::Required || status_ == ConsentStatus::Obtained;
}

void Consent::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> callback) {
    const ScriptStep step = form_.Next();
    StandInPump::Schedule(step, [this, step, callback = std::move(callback)] {
        auto error = ErrorOf(step.result);
        if (!error) {
            std::lock_guard lock(mutex_);
            // In any other status the callback still reports success, but no form is counted. Two
            // requests in a row while Required therefore count one form.
            if (status_ == ConsentStatus::Required) {
                ++formsShown_;
                status_ = ConsentStatus::Obtained;
            }
        }
        if (callback) callback(error);
    });
}

void Consent::SetStatusFound(ConsentStatus status) {
    std::lock_guard lock(mutex_);
    found_ = status;
}

int Consent::formsShown() const {
    std::lock_guard lock(mutex_);
    return formsShown_;
}

}  // namespace sdk::consent
