#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/auth/Scripted.h"

namespace sdk::consent {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct FormError {
    int errorCode = 0;
    std::string message;
};

struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

// The consent service: an update of the consent information, then a form that is
// shown when consent is required. Answers come on the main thread, on a later frame.
// Tests script the status found, failures (Refuse) and delays.
class Consent {
public:
    // The instance of this run (reset with every engine).
    static Consent& Instance();

    // The callback receives none on success, or the error.
    void Update(RequestParameters parameters, std::function<void(std::optional<FormError>)> callback);
    ConsentStatus status() const;
    bool IsConsentFormAvailable() const;
    // Shows the form when consent is required; the user's answer makes it Obtained.
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> callback);

    // ---- scripting
    ScriptedOperation& update() { return update_; }
    ScriptedOperation& form() { return form_; }
    // The status the next update finds.
    void SetStatusFound(ConsentStatus status);
    int updateCalls() const { return update_.calls(); }
    int formsShown() const;

private:
    mutable std::mutex mutex_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    ConsentStatus found_ = ConsentStatus::NotRequired;
    int formsShown_ = 0;
    ScriptedOperation update_;
    ScriptedOperation form_;
};

}  // namespace sdk::consent
