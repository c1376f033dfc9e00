/*
 * Runs the sign-in as a state machine over Status. RequestAuth reads the parameters, has JWT sign
 * a token and passes it to the TokenRequest routine, which posts it and on success keeps the
 * access token, starts the ExpiryWatch timer, raises the refresh event and saves. Init skips all
 * that when a stored token is still good. StartAuth does not stop a running request itself, so
 * StopAuth has to come before it, as in RequestAuth.
 */
#include "game/services/sheets/auth/AuthManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/FileIo.h"
#include "game/services/sheets/auth/JWT.h"
#include "game/services/sheets/base/SheetSettings.h"
#include "game/services/sheets/net/Request.h"
#include "game/services/sheets/net/SheetEndpoints.h"
#include "game/services/sheets/util/FileHelper.h"
#include "game/services/sheets/util/SafeText.h"

namespace QEL::GoogleDriveAccess {

engine::Event<>& AuthManager::AccessTokenRefreshedEvent() {
    static engine::Event<> event;
    // The flag exists for its initializer, which registers the reset once; the reset puts an empty
    // event in place, dropping the subscribers.
    [[maybe_unused]] static const bool registered =
        engine::RegisterStaticReset([] { event = engine::Event<>{}; });
    return event;
}

void AuthManager::Init() {
    Status = AuthStatus::NotAuthd;
    Load();
}

void AuthManager::Load() {
    if (auto stored = AccessTokenInfo::GetFromPrefs()) {
        AccessToken = std::move(stored);
        // The token must be in place first, because the timer takes its length from it; without
        // one the wait would be 0 s.
        StartTokenInvalidation();
        Status = AuthStatus::Authd;
    } else {
        // A token that expired while the tool was closed is a stale secret: it goes.
        AccessTokenInfo::ClearFromPrefs();
    }
}

void AuthManager::Save() {
    if (AccessToken)
        AccessToken->SaveToPrefs();
    else
        AccessTokenInfo::ClearFromPrefs();
}

std::filesystem::path AuthManager::EditorAuthParamsPath() {
    return SheetSettings::Current().settingsFolder / "AuthParams";
}
std::filesystem::path AuthManager::EditorJWTParamsPath() { return EditorAuthParamsPath() / "jwtParams.json"; }
std::filesystem::path AuthManager::EditorKeyPath() { return EditorAuthParamsPath() / "key.p12"; }

std::optional<JWTParams> AuthManager::LoadParams() const {
    auto text = FileHelper::ReadAllText(EditorJWTParamsPath());
    if (!text || text->empty()) return std::nullopt;
    auto parsed = engine::JsonMapper::Deserialize<JWTParams>(*text);
    if (!parsed) return std::nullopt;
    return parsed.take();
}

void AuthManager::Fail(std::string reason) {
    Status = AuthStatus::AuthFailed;
    const std::string token = AccessToken ? AccessToken->Token : std::string();
    // Secrets are hidden before the text is capped, since a secret cut in half by the cap would no
    // longer match. TokenRequest therefore clears pendingAssertion_ only after calling this.
    AuthFailureReason =
        CapCharacters(HideSecrets(std::move(reason), {pendingAssertion_, token}), MaxReasonCharacters);
}

void AuthManager::RequestAuth() {
    // Read anew for each request, so an edited parameter file takes effect without a restart.
    jwtParams = LoadParams();
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        Fail("No net");
        return;
    }
    if (!jwtParams) {
        Fail("No JWT params");
        return;
    }
    // From here on the old token is gone from memory and from both stores, so a key failure below
    // leaves none behind.
    ClearToken();
    std::string packed;
    try {
        JWT jwt(*jwtParams);
        // The constructor leaves issueSeconds at 0, which would date the claims to 1970, so it is
        // set before Get.
        jwt.issueSeconds = GetIssueTime();
        auto cert = GetCertData();
        // Thrown into the catch below, so that an unreadable file and an unusable key end in the
        // same clean-up.
        if (!cert) throw KeyError("the key file named by keyPath cannot be read");
        jwt.SetCertData(std::move(*cert));
        packed = jwt.Get();
    } catch (const KeyError& error) {
        // Without this the state would stay as it was (Authd without a token, say).
        StopTokenInvalidation();
        StopAuth();
        Fail(std::string("Key error: ") + error.what());
        return;
    }
    // The old token's timer has to stop too, or it would set AuthExpired in the middle of the new
    // sign-in.
    StopTokenInvalidation();
    StopAuth();
    StartAuth(std::move(packed));
}

bool AuthManager::IsReadyToRequest() const {
    return Status != AuthStatus::Authing &&
           engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Does not look at the clock: it relies on ExpiryWatch to change Status and drop the token at the
// expiry.
bool AuthManager::IsTokenValid() const { return Status == AuthStatus::Authd && AccessToken.has_value(); }

void AuthManager::ClearToken() {
    AccessToken.reset();
    AccessTokenInfo::ClearFromPrefs();
}

std::int64_t AuthManager::GetIssueTime() {
    // UTC is needed here because the claims count from the Unix epoch, while the token's expiry is
    // kept in local time. A moment 1.5 s after the epoch gives 1.
    const auto since = engine::DateTime::UtcNow().ticks() - engine::DateTime::UnixEpochTicks;
    return since / engine::TimeSpan::TicksPerSecond;
}

std::optional<std::vector<std::uint8_t>> AuthManager::GetCertData() const {
    if (!jwtParams || jwtParams->keyPath.empty()) return std::nullopt;
    std::filesystem::path path = jwtParams->keyPath;
    // With the settings folder "cfg", a keyPath of "key.p12" becomes "cfg/key.p12"; an absolute
    // path is used as it is.
    if (path.is_relative()) path = SheetSettings::Current().settingsFolder / path;
    auto bytes = engine::ReadFileBounded(path, MaxKeyFileBytes);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

void AuthManager::StartAuth(std::string packedJWT) {
    Status = AuthStatus::Authing;
    // Taken before sending, so the expiry errs on the early side: a reply that takes 5 s leaves
    // 3,595 s of the 3,600.
    requestDate = engine::DateTime::Now();
    authCoroutine = UniversalCoroutine::Start(*this, TokenRequest(std::move(packedJWT)));
}

void AuthManager::StopAuth() {
    if (authCoroutine) authCoroutine->Stop();
    authCoroutine.reset();
    pendingAssertion_.clear();
}

void AuthManager::StartTokenInvalidation() {
    // Stopping first keeps a single timer, so an earlier token's expiry cannot drop the new token.
    StopTokenInvalidation();
    const double seconds = AccessToken ? static_cast<double>(AccessToken->ExpirationSeconds()) : 0.0;
    invalidatorCoroutine = UniversalCoroutine::Start(*this, ExpiryWatch(seconds));
}

void AuthManager::StopTokenInvalidation() {
    if (invalidatorCoroutine) invalidatorCoroutine->Stop();
    invalidatorCoroutine.reset();
}

engine::Routine AuthManager::WaitForRealSeconds(double seconds) {
    return UniversalCoroutine::WaitForRealSeconds(seconds);
}

engine::Routine AuthManager::ExpiryWatch(double seconds) {
    co_await WaitForRealSeconds(seconds);
    Status = AuthStatus::AuthExpired;
    // Emptied before Save, which then takes its clearing branch and erases the stored entries as
    // well.
    AccessToken.reset();
    Save();
}

engine::Routine AuthManager::TokenRequest(std::string packedJWT) {
    // Set before anything can fail, so that each Fail below can hide the signed token.
    pendingAssertion_ = packedJWT;
    const std::string url = SheetEndpoints::TokenUrl();
    // The signed token is itself a credential, so the address is checked before a request is built
    // with it.
    if (!SheetEndpoints::MayCarryCredentials(url)) {
        Fail("WWW error:\nthe token address is neither https nor on this machine");
        pendingAssertion_.clear();
        co_return;
    }
    engine::WebRequest request =
        engine::WebRequest::PostForm(url, {{"grant_type", GrantType}, {"assertion", packedJWT}});
    request.SetTimeout(SheetSettings::Current().service.requestTimeoutSeconds);
    request.SetMaxResponseBytes(Request::MaxResponseBytes);
    request.Send();
    while (!request.isDone()) co_await engine::NextFrame{};

    if (request.result() != engine::WebRequestResult::Success) {
        Fail("WWW error:\n" + request.error());
        pendingAssertion_.clear();
        co_return;
    }
    const std::string& reply = request.text();
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // in the "No token returned" branch.
    auto json = nlohmann::json::parse(reply, nullptr, false);
    // Points into json, so it may be used only while json lives; the text is copied out below.
    const nlohmann::json* token = nullptr;
    if (json.is_object()) {
        auto it = json.find("access_token");
        if (it != json.end()) token = &*it;
    }
    // A reply that is no JSON object, or whose token is no text, cannot sign anything in.
    if (token == nullptr || !token->is_string() || token->get_ref<const std::string&>().empty()) {
        Fail("No token returned:\n" + reply);
        pendingAssertion_.clear();
        co_return;
    }
    pendingAssertion_.clear();
    AccessToken.emplace(token->get<std::string>(),
                        requestDate.AddSeconds(static_cast<double>(TokenLifetimeSeconds)));
    Status = AuthStatus::Authd;
    AuthFailureReason.clear();
    StartTokenInvalidation();
    // Status, token and timer are set by now, so a handler finds IsTokenValid true. Save comes
    // last and stores whatever AccessToken holds then.
    AccessTokenRefreshedEvent().Raise();
    Save();
}

}  // namespace QEL::GoogleDriveAccess
