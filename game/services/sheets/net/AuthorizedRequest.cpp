/*
 * Puts a sign-in check in front of the plain download. GetCoro launches WaitForAuth with
 * ContinueRequesting as its finish action, and that launches Download under another handle.
 * Download then calls back into GetWWW, which checks the address and adds the token when the
 * request is made.
 */
#include "game/services/sheets/net/AuthorizedRequest.h"

#include "engine/core/Time.h"
#include "game/services/sheets/auth/AuthManager.h"
#include "game/services/sheets/net/SheetEndpoints.h"

namespace QEL::GoogleDriveAccess {

std::optional<engine::WebRequest> AuthorizedRequest::GetWWW(const std::string& url, std::string& refusal) {
    // The address is tested before the token is looked up, so a refused address never gets a
    // request object.
    if (!SheetEndpoints::MayCarryCredentials(url)) {
        refusal = "Refused: the address is not one of the sheet service's (https, or http on this machine)";
        return std::nullopt;
    }
    AuthManager* auth = AuthManager::Instance();
    if (auth == nullptr || !auth->AccessToken) {
        refusal = "No access token";
        return std::nullopt;
    }
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.SetRequestHeader("Authorization", "Bearer " + auth->AccessToken->Token);
    return request;
}

engine::Routine AuthorizedRequest::GetCoro(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                                           ProgressCallback OnProgressChange) {
    co_await engine::NextFrame{};
    Launch(WaitForAuth(OnFailure), [this, url, OnComplete, OnFailure, OnProgressChange] {
        ContinueRequesting(url, OnComplete, OnFailure, OnProgressChange);
    });
}

void AuthorizedRequest::ContinueRequesting(std::string url, TextCallback OnComplete, TextCallback OnFailure,
                                           ProgressCallback OnProgressChange) {
    Launch(
        Download(std::move(url), std::move(OnComplete), std::move(OnFailure), std::move(OnProgressChange)));
}

engine::Routine AuthorizedRequest::WaitForAuth(TextCallback OnFailure) {
    double spent = 0.0;
    AuthManager* auth = AuthManager::Instance();
    // Returning is the success signal here: the proxy then runs the finish action, which starts
    // the download.
    if (auth != nullptr && auth->IsTokenValid()) co_return;
    if (auth != nullptr && auth->IsReadyToRequest()) auth->RequestAuth();
    double noted = engine::Time::realtimeSinceStartup();
    for (;;) {
        while (engine::Time::realtimeSinceStartup() < noted + AuthCheckInterval) co_await engine::NextFrame{};
        // Counts whole intervals and not the clock, so one very long frame still costs a single 2
        // s step.
        spent += AuthCheckInterval;
        if (spent > AuthTimeout) {
            // Stopped first: the finish action (the download) must never run.
            Stop();
            if (OnFailure) OnFailure("Timed out authing");
            co_return;
        }
        // Looked up again after each wait, because the pointer from an earlier frame may no longer
        // hold.
        auth = AuthManager::Instance();
        if (auth != nullptr && auth->IsTokenValid()) co_return;
        if (auth != nullptr && auth->IsReadyToRequest()) auth->RequestAuth();
        noted = engine::Time::realtimeSinceStartup();
    }
}

}  // namespace QEL::GoogleDriveAccess
