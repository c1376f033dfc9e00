/*
 * Takes start-up through content loading and then login, keeping the caller's callbacks in static
 * slots that the later steps read. Load brings FbManager up, reads the cached content and passes
 * its state to the download; PlayerLogin signs in, records the login type, installs the profile
 * and may upload the social id. There is one set of slots, so a second call to either entry point
 * replaces the callbacks of the first.
 */
#include "game/backend/bootstrap/FbLoader.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/StaticReset.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/duel/match/NetworkClient.h"
#include "game/services/social/FacebookManager.h"

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;

std::function<void()> FbLoader::OnLoaded;
std::function<void(const std::string&)> FbLoader::OnFailedToLoad;
QEL::Firebase::ProfileCallback FbLoader::OnLoggedIn;
std::function<void(const std::string&)> FbLoader::OnLogInFail;
LoginType FbLoader::loginTypeTemp = LoginType::None;

namespace {
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    FbLoader::OnLoaded = nullptr;
    FbLoader::OnFailedToLoad = nullptr;
    FbLoader::OnLoggedIn = nullptr;
    FbLoader::OnLogInFail = nullptr;
    FbLoader::loginTypeTemp = LoginType::None;
});
}  // namespace

void FbLoader::Load(std::function<void()> OnSuccess, std::function<void(const std::string&)> OnFailCallback) {
    OnLoaded = std::move(OnSuccess);
    // Copied rather than moved, because the next line hands the same callback to Init as well.
    OnFailedToLoad = OnFailCallback;
    FbManager::Instance().Init([] { OnInitialized(); }, std::move(OnFailCallback));
}

void FbLoader::OnInitialized() {
    // Has to come first: the download call below is given the validity and version of what was
    // loaded here.
    Content::LoadLocal();
    QEL::Firebase::Core::FbFunctions::DownloadContent(
        Content::IsContentValid(), Content::LocalVersion(),
        [](const std::string& json) { OnDownloadContentSuccess(json); },
        [](const std::string& m) { OnFail(m); });
}

void FbLoader::OnDownloadContentSuccess(const std::string& contentJson) {
    std::string error;
    // A reply that is no content document changes nothing. With valid content cached the
    // game goes on with it (the refusal is logged); without, this load fails and start-up
    // tries again.
    if (Content::InitDownloadableContent(contentJson, &error) == ContentDownload::Refused &&
        !Content::IsContentValid()) {
        OnFail("content reply refused: " + error);
        return;
    }
    if (OnLoaded) OnLoaded();
}

void FbLoader::OnFail(const std::string& message) {
    engine::MainThreadDispatcher::Enqueue([message] {
        // The slot is read when the queued call runs, so a Load started in between receives this
        // message. The login handlers instead copy their callback when they queue it.
        if (OnFailedToLoad) OnFailedToLoad(message);
    });
}

void FbLoader::PlayerLogin(LoginType loginType, QEL::Firebase::ProfileCallback OnSuccess,
                           std::function<void(const std::string&)> OnFailCallback) {
    OnLoggedIn = std::move(OnSuccess);
    OnLogInFail = std::move(OnFailCallback);
    // Kept because the success handler receives only the profile and still has to record which
    // type was used.
    loginTypeTemp = loginType;
    if (loginType == LoginType::None) {
        // Fails through the queue rather than inside this call, so the caller meets the same
        // asynchronous failure as with a real sign-in.
        engine::MainThreadDispatcher::Enqueue([] { OnLoginFail(kLoginFailed); });
        return;
    }
    FbManager::Instance().SignIn([](const std::shared_ptr<PrefsData>& data) { OnLoginSuccess(data); },
                                 [](const std::string& message) { OnLoginFail(message); }, loginType,
                                 SignInReason::LogIn);
}

void FbLoader::OnLoginSuccess(const std::shared_ptr<PrefsData>& data) {
    // Runs after the steps below, on a later turn of the main-thread queue.
    engine::MainThreadDispatcher::Enqueue([callback = OnLoggedIn, data] {
        if (callback) callback(data);
    });
    // The order matters: SendFacebookIdToFirebase reads both the login type set here and the
    // profile that Prefs::Init installs.
    FbManager::SetUserLoginType(loginTypeTemp);
    Prefs::Init(data);
    SendFacebookIdToFirebase();
}

void FbLoader::OnLoginFail(const std::string& /*message*/) {
    // Every sign-in failure reaches start-up with this one text.
    engine::MainThreadDispatcher::Enqueue([callback = OnLogInFail] {
        if (callback) callback(kLoginFailed);
    });
}

void FbLoader::SendFacebookIdToFirebase() {
    if (FbManager::UserLoginType() != LoginType::Facebook) return;
    // An id already on the profile means there is nothing left to look up.
    if (!Prefs::data || !Prefs::data->fbId.empty()) return;
    // SetFacebookId sends the player name along with the id, so without a name the upload is left
    // for a later call.
    if (NetworkClient::PlayerName().empty()) return;
    FacebookManager::GetId([](const sdk::social::GraphResult& result) {
        auto it = result.resultDictionary.find("id");
        if (!result.error.empty() || it == result.resultDictionary.end()) return;
        // Only a well-formed social id is kept and sent.
        if (!FacebookManager::IsValidUserId(it->second)) {
            engine::Debug::LogWarning("[FbLoader] the social network answered an id that is not one");
            return;
        }
        // The answer arrives later, and a reset may have removed the profile since the check
        // above.
        if (!Prefs::data) return;
        Prefs::data->fbId = it->second;
        QEL::Firebase::Core::FbFunctions::SetFacebookId(it->second);
    });
}
