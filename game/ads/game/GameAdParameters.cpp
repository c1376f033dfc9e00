/*
 * Collects the build's ad parameters into one start record, all or nothing, and adds the
 * connection, age and consent checks as functions. The first missing parameter ends the read, and
 * the caller gets no partial record.
 */
#include "game/ads/game/GameAdParameters.h"

#include "game/ads/game/CMPManager.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/core/base/NetworkState.h"
#include "game/core/base/ParameterManager.h"

using QEL::Ads::AdParameters;
using QEL::Ads::AgeTagManager;
using QEL::ProjectPluginParameters::MissingParameterError;
using QEL::ProjectPluginParameters::ParameterManager;

std::optional<GameAdStart> ReadGameAdStart(bool logsEnabled, bool debugAdsEnabled, bool readConfigUrl,
                                           std::string* error) {
    GameAdStart start;
    AdParameters& p = start.parameters;
    try {
        const ParameterManager& parameters = ParameterManager::Instance();
        p.appId = parameters.Get("ads_admob_fs_app_id");
        p.entryInterstitialAdUnitId = parameters.Get("ads_admob_fs_entry");
        p.ingameInterstitialAdUnitId = parameters.Get("ads_admob_fs_ingame");
        p.rewardedVideoAdUnitId = parameters.GetAll([](const std::string& key) {
            return key.find(AdParameters::rewardedVideoPrefix) != std::string::npos;
        });
        p.ageTagConfigUrl = parameters.Get("url_ad_tag_config");
        p.applicationContentRating = parameters.Get("esrb");
        // Read only on request, so a manager that does not use this address can start without the
        // parameter.
        if (readConfigUrl) start.configUrl = parameters.Get("ad_config");
    } catch (const MissingParameterError& e) {
        // `error` may be null when the caller does not want the reason.
        if (error) *error = e.what();
        return std::nullopt;
    }
    p.logsEnabled = logsEnabled;
    p.debugAdsEnabled = debugAdsEnabled;
    // Functions rather than values, since these answers can change after the start.
    p.isConnected = [] { return QEL::Networking::NetworkState::IsConnected(); };
    p.ageTagFinished = &AgeQuestionSettled;
    p.consentFinished = &CMPManager::ConsentStepEnded;
    return start;
}

bool AgeQuestionSettled() {
    if (!AgeTagManager::isConfigSet) return false;
    // An age of -1 means none is stored. With the gate on, -1 keeps the question open; with the
    // gate off, it is settled even so.
    return AgeTagManager::GetAge() != -1 || !AgeTagManager::currentConfig.SystemEnabled;
}
