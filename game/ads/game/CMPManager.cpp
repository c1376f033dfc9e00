#include "game/ads/game/CMPManager.h"

#include "engine/core/Log.h"
#include "sdk/consent/Consent.h"

void CMPManager::Init() {
    sdk::consent::Consent::Instance().Update({}, [](std::optional<sdk::consent::FormError> error) {
        if (error) {
            engine::Debug::LogError("[CMPManager] consent update failed: " + error->message);
            return;
        }
        if (sdk::consent::Consent::Instance().status() != sdk::consent::ConsentStatus::Required) return;
        sdk::consent::Consent::Instance().LoadAndShowConsentFormIfRequired(
            [](std::optional<sdk::consent::FormError> e) {
                if (e) engine::Debug::LogError("[CMPManager] consent form failed: " + e->message);
            });
    });
}
