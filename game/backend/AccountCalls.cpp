// The account and content calls: the login that every sign-in ends with, the securing
// of a guest account, the player's name and the content check of the start-up.
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/remote/FbRemoteConfig.h"

namespace QEL::Firebase::Core {

namespace {
// Where the match client keeps the display name and whether it was sent.
constexpr std::string_view kPlayerNameKey = "playerName";
constexpr std::string_view kUserNameSavedKey = "UserNameSaved";

// Both sign-in calls answer with the whole profile and report on the same events.
CallSteps<std::shared_ptr<PrefsData>> ProfileCall(std::string function, std::optional<std::string> payload,
                                                  std::function<void(std::shared_ptr<PrefsData>)> OnSuccess,
                                                  FbFunctions::OnFailAction OnFail) {
    CallSteps<std::shared_ptr<PrefsData>> steps;
    steps.function = std::move(function);
    steps.payload = std::move(payload);
    steps.parse = Replies::MappedShared<PrefsData>;
    steps.successEvent = [](const std::shared_ptr<PrefsData>& profile) {
        FbClientActions::OnDownloadUserData.Raise(profile);
    };
    if (OnSuccess) {
        steps.onSuccess = [OnSuccess = std::move(OnSuccess)](const std::shared_ptr<PrefsData>& p) {
            OnSuccess(p);
        };
    }
    steps.failEvent = [](const std::string& text) { FbClientActions::OnDownloadUserDataFail.Raise(text); };
    steps.onFail = std::move(OnFail);
    return steps;
}
}  // namespace

void FbFunctions::PlayerLogin(std::function<void(std::shared_ptr<PrefsData>)> OnSuccess,
                              OnFailAction OnFail) {
    OnPlayerLogin(std::move(OnSuccess), std::move(OnFail));
}

void FbFunctions::OnPlayerLogin(std::function<void(std::shared_ptr<PrefsData>)> OnSuccess,
                                OnFailAction OnFail) {
    Run(ProfileCall("OnPlayerLoginV3", FbRemoteConfig::longestJumpData, std::move(OnSuccess),
                    std::move(OnFail)));
}

void FbFunctions::SecureAccount(const std::string& oldUSerId,
                                std::function<void(std::shared_ptr<PrefsData>)> OnSuccess,
                                OnFailAction OnFail) {
    OnSecureAccount(oldUSerId, std::move(OnSuccess), std::move(OnFail));
}

void FbFunctions::OnSecureAccount(const std::string& oldUSerId,
                                  std::function<void(std::shared_ptr<PrefsData>)> OnSuccess,
                                  OnFailAction OnFail) {
    Run(ProfileCall("OnSecureAccount", oldUSerId, std::move(OnSuccess), std::move(OnFail)));
}

void FbFunctions::SetPlayerName(const std::string& name) { OnSetPlayerName(name); }

void FbFunctions::OnSetPlayerName(const std::string& name) {
    const std::string stored = QEL::Firebase::Prefs::Get(kPlayerNameKey, std::string());
    if (stored == name && QEL::Firebase::Prefs::Get(kUserNameSavedKey, false)) return;
    // Set before the call and kept after a failure: the same name goes again only once
    // it has changed.
    QEL::Firebase::Prefs::Set(kUserNameSavedKey, true);

    CallSteps<std::string> steps;
    steps.function = "OnSetPlayerName";
    steps.payload = name;
    steps.parse = Replies::RawText;
    steps.replyLogLine = [](const std::string& text) { return "OnSetPlayerName success. " + text; };
    Run(std::move(steps));
}

void FbFunctions::DownloadContent(bool isLocalValid, std::int32_t localContentVersion,
                                  std::function<void(const std::string&)> OnSuccess, OnFailAction OnFail) {
    OnDownloadContent(isLocalValid, localContentVersion, std::move(OnSuccess), std::move(OnFail));
}

void FbFunctions::OnDownloadContent(bool isLocalValid, std::int32_t localContentVersion,
                                    std::function<void(const std::string&)> OnSuccess, OnFailAction OnFail) {
    ContentVersion version;
    version.mapsVersion = FbRemoteConfig::leagueConfig.maps_version;
    version.version = localContentVersion;
    version.isLocalValid = isLocalValid;

    CallSteps<std::string> steps;
    steps.function = "OnDownloadContentV5";
    steps.payload = Payloads::RequestRecord(version);
    // The content text is read by the content cache, not here: an empty or missing
    // reply keeps the content on the device.
    steps.parse = Replies::RawText;
    steps.onSuccess = std::move(OnSuccess);
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
