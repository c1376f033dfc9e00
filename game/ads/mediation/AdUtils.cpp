/*
 * Applies the ad parameters' debug and log flags, and passes device-size questions on to AdHelper.
 * The setters read AdParameters::current and, for logs, the stored mediation source at the moment
 * of the call, so both have to be in place beforehand and a later change needs another call.
 */
#include "game/ads/mediation/AdUtils.h"

#include "engine/core/Application.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/Logger.h"
#include "game/ads/mediation/ModuleManager.h"

namespace QEL::Ads::Internal {

namespace {
bool OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }
}  // namespace

void AdUtils::CheckPlatform() {
    const auto platform = engine::Application::platform();
    if (platform != engine::RuntimePlatform::Android && platform != engine::RuntimePlatform::IPhonePlayer)
        Logger::Log("[AdUtils] ", "not a mobile platform: ads run on stand-ins");
}

void AdUtils::SetDebugAdsSettings() {
    // Copies false as well as true, so on Android a test mode left on earlier is switched off;
    // other platforms keep the value they have.
    if (OnAndroid()) AdHelper::testModeEnabled = AdParameters::current.debugAdsEnabled;
}

void AdUtils::SetLogSettings() {
    if (!OnAndroid() || !AdParameters::current.logsEnabled) return;
    if (AdHelper::MediationSrc() != AdHelper::MediationSource::heyzap) return;
    const char* module = "QEL.Ads.Internal.HeyzapManager";
    ModuleManager::RunMethod(module, "ShowDebugLogs", {});
    ModuleManager::RunMethod(module, "ShowThirdPartyDebugLogs", {});
}

bool AdUtils::IsTablet() { return AdHelper::IsTablet(); }
float AdUtils::GetScreenInchSize() { return AdHelper::GetScreenInchSize(); }
bool AdUtils::CanFitTabletBanner() { return AdHelper::CanFitTabletBanner(); }

}  // namespace QEL::Ads::Internal
