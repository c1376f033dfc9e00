#pragma once

#include <optional>

#include "sdk/consent/Consent.h"

// The consent step at start: an update of the consent information, then the consent form
// when the service says one is required. Errors go to the engine's error log and change
// nothing else. The ad library starts its module only once this step has ended, so that no
// ad is asked for before the user could answer; the loader itself does not wait for it.
class CMPManager {
public:
    // The longest the ads wait for the step, in real time from Init.
    static constexpr double kConsentWaitSeconds = 10.0;

    CMPManager() = delete;
    static void Init();
    static void OnConsentInfoUpdated(std::optional<sdk::consent::FormError> consentError);

    // Whether the step has ended: the form answered or not needed, a failure, or
    // kConsentWaitSeconds of real time gone since Init (said once in the log). A run that
    // never started the step has none to wait for.
    static bool ConsentStepEnded();
};
