/*
 * Signs a player in through a provider and then through the backend's auth SDK, and ends in a
 * profile or account-securing call. SignIn makes sure Play Games or Facebook is logged in;
 * SignInToFirebase turns that login into a credential, or signs a guest in anonymously, and then
 * picks the backend call by the sign-in reason. The SDK's tasks go through OnMainThreadWhenDone,
 * so the steps after a sign-in run on the main thread. Init has to run before firebaseUser can
 * answer with a user.
 */
#include "game/backend/auth/FbAuth.h"

#include <memory>
#include <utility>

#include "engine/core/Executor.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/StaticReset.h"
#include "game/backend/FbFunctions.h"
#include "game/core/util/CoroutineManager.h"
#include "game/duel/match/NetworkClient.h"
#include "game/menus/divisions/GlobalRanksMenuController.h"
#include "game/menus/shop/IapManager.h"
#include "game/services/social/FacebookManager.h"
#include "game/services/social/PlayerAvatar.h"
#include "sdk/playgames/PlayGames.h"

namespace QEL::Firebase::Core {

sdk::auth::Auth* FbAuth::firebaseAuth = nullptr;

namespace {
// The variable exists only so that its initialiser registers the reset during static
// initialisation. Once the reset has run, firebaseUser answers none until Init runs again.
[[maybe_unused]] const bool resetRegistered =
    engine::RegisterStaticReset([] { FbAuth::firebaseAuth = nullptr; });

// Continuations run where the SDK ends its task (a worker); they only hand over.
engine::InlineExecutor onCompletingThread;

sdk::playgames::PlayGames& PlayGames() { return sdk::playgames::PlayGames::Instance(); }

// Falls back to the default instance, so a sign-in works without Init, whereas firebaseUser
// answers none while the pointer is null.
sdk::auth::Auth& Auth() {
    return FbAuth::firebaseAuth ? *FbAuth::firebaseAuth : sdk::auth::Auth::DefaultInstance();
}

// Runs `then` on the main thread once `task` has ended, whatever the outcome.
void OnMainThreadWhenDone(const engine::Task<sdk::auth::User>& task,
                          std::function<void(const engine::Task<sdk::auth::User>&)> then) {
    task.ContinueWith(
        [then = std::move(then)](const engine::Task<sdk::auth::User>& t) {
            // Both the continuation and the task are copied into the queued call, because it may
            // run after the worker's callback has returned.
            engine::MainThreadDispatcher::Enqueue([then, t] { then(t); });
        },
        onCompletingThread);
}
}  // namespace

void FbAuth::Init() {
    firebaseAuth = &sdk::auth::Auth::DefaultInstance();
    // The server auth code has to be requested here, before Activate, because SignInToFirebase
    // builds the Play Games credential from it.
    PlayGames().Configure(/*requestServerAuthCode=*/true, /*forceRefresh=*/false);
    PlayGames().Activate();
    LoginToGpg();
}

// A quiet attempt that reports to nobody: a refusal leaves the player signed out of Play Games,
// and SignIn asks again later without the silent flag. IapManager is initialised here only when
// this attempt succeeds.
void FbAuth::LoginToGpg() {
    if (PlayGames().IsAuthenticated()) return;
    PlayGames().Authenticate(
        [](bool ok) {
            if (ok) IapManager::Initialize("");
        },
        /*silent=*/true);
}

std::optional<sdk::auth::User> FbAuth::firebaseUser() {
    if (!firebaseAuth) return std::nullopt;
    return firebaseAuth->CurrentUser();
}

// When the provider is already logged in, the callbacks are moved straight into the backend step.
// Otherwise the provider's callback holds its own copies, since it can run after this method has
// returned.
void FbAuth::SignIn(ProfileCallback OnSuccess, FailCallback OnFail, LoginType accountType,
                    SignInReason signInReason) {
    switch (accountType) {
        case LoginType::Gpg:
            if (PlayGames().IsAuthenticated()) {
                StartAvatarWait();
                SignInToFirebase(std::move(OnSuccess), std::move(OnFail), accountType, signInReason);
                return;
            }
            PlayGames().Authenticate([OnSuccess, OnFail, accountType, signInReason](bool ok) {
                // A refused provider login ends the attempt before any backend sign-in starts, so
                // the current backend user stays as it was.
                if (!ok) {
                    if (OnFail) OnFail(kAuthenticateFailed);
                    return;
                }
                // The avatar wait runs beside the sign-in and does not hold it up; a missing
                // picture never fails a login.
                StartAvatarWait();
                SignInToFirebase(OnSuccess, OnFail, accountType, signInReason);
                IapManager::Initialize("");
            });
            return;
        case LoginType::Facebook:
            if (FacebookManager::IsLoggedIn()) {
                FacebookManager::GetAvatar();
                SignInToFirebase(std::move(OnSuccess), std::move(OnFail), accountType, signInReason);
                return;
            }
            FacebookManager::Login([OnSuccess, OnFail, accountType, signInReason](bool ok) {
                if (!ok) {
                    if (OnFail) OnFail(kAuthenticateFailed);
                    return;
                }
                FacebookManager::GetAvatar();
                SignInToFirebase(OnSuccess, OnFail, accountType, signInReason);
            });
            return;
        case LoginType::Guest:
        case LoginType::None:
            // None has no provider; the backend step turns it away.
            SignInToFirebase(std::move(OnSuccess), std::move(OnFail), accountType, signInReason);
            return;
    }
}

// Expects the provider login to be done for Gpg and Facebook, because the credential is read from
// it at once. Each path through the task callbacks returns on cancel or fault, so a backend call
// follows only a sign-in that succeeded.
void FbAuth::SignInToFirebase(ProfileCallback OnSuccess, FailCallback OnFail, LoginType accountType,
                              SignInReason signInReason) {
    if (accountType == LoginType::Guest) {
        // The reason plays no part for a guest.
        OnMainThreadWhenDone(Auth().SignInAnonymouslyAsync(), [OnSuccess, OnFail](const auto& task) {
            if (task.IsCanceled()) {
                if (OnFail) OnFail(kCanceled);
                return;
            }
            if (task.IsFaulted()) {
                if (OnFail) OnFail(kFaulted);
                return;
            }
            FbFunctions::PlayerLogin(OnSuccess, OnFail);
            GlobalRanksMenuController::ResetRefreshTrigger();
        });
        return;
    }

    // Stays empty for a type without a provider, such as None. The failure is then reported
    // directly, before any SDK task has started.
    std::optional<sdk::auth::Credential> credential;
    if (accountType == LoginType::Gpg)
        credential = sdk::auth::PlayGamesAuthProvider::GetCredential(PlayGames().GetServerAuthCode());
    else if (accountType == LoginType::Facebook)
        credential = sdk::auth::SocialAuthProvider::GetCredential(FacebookManager::AccessTokenString());
    if (!credential) {
        if (OnFail) OnFail(kCredentialNull);
        return;
    }

    // For a guest who secures the account this is the guest's anonymous user.
    const std::optional<sdk::auth::User> previous = Auth().CurrentUser();
    // Read before the credential sign-in, which replaces the current user; SecureAccount needs the
    // old id to name the account being secured. With nobody signed in the id is empty.
    const std::string previousId = previous ? previous->userId : std::string();

    OnMainThreadWhenDone(Auth().SignInWithCredentialAsync(*credential), [=](const auto& task) {
        if (task.IsCanceled()) {
            if (OnFail) OnFail(kCanceled);
            return;
        }
        if (task.IsFaulted()) {
            if (OnFail) OnFail(kFaulted);
            return;
        }
        // A backend step that fails after the credential sign-in must not leave the
        // provider's user current: the user signed in before (for a guest, the guest's
        // own) is made current again before the failure is reported, so that a sign-in
        // back into the previous account finds its progress rather than a new, empty user.
        FailCallback restoreThenFail = [previous, OnFail](const std::string& text) {
            // Nothing needs restoring when nobody was signed in before, or when the credential led
            // to the same user, as when a player logs in again with the same account.
            if (!previous || Auth().CurrentUser() == previous) {
                if (OnFail) OnFail(text);
                return;
            }
            // The caller gets the text of the original failure whether or not the restore works; a
            // failed restore is only logged. OnFail waits for the restore to end, so a retry
            // started from it does not overlap with the user switch.
            OnMainThreadWhenDone(
                Auth().UpdateCurrentUserAsync(*previous), [OnFail, text](const auto& restore) {
                    if (!restore.IsCompletedSuccessfully())
                        engine::Debug::LogError("[FbAuth] the previous user could not be made current again");
                    if (OnFail) OnFail(text);
                });
        };
        switch (signInReason) {
            case SignInReason::SecureAccount:
                FbFunctions::SecureAccount(previousId, OnSuccess, restoreThenFail);
                break;
            case SignInReason::LogIn:
                FbFunctions::PlayerLogin(OnSuccess, restoreThenFail);
                break;
            case SignInReason::RecoverAccount:
                // There is no backend call for this reason; failing clearly keeps a
                // caller from waiting for ever.
                if (OnFail) OnFail(kRecoverUnsupported);
                break;
        }
        GlobalRanksMenuController::ResetRefreshTrigger();
    });
}

void FbAuth::StartAvatarWait() { CoroutineManager::Instance().StartCoroutine(AvatarWait()); }

engine::Routine FbAuth::AvatarWait() {
    // Gives the picture about 20 seconds, checked once a second. A picture that arrives after 2.5
    // seconds is found on the fourth check, after three waits, with the allowance at 17.
    int allowance = 20;
    while (!PlayGames().userImage() && allowance > 0) {
        co_await engine::WaitForSecondsRealtime{1.0f};
        --allowance;
    }
    // Asks again because the loop also ends when the allowance runs out; in that case the current
    // avatar is left alone.
    if (auto image = PlayGames().userImage()) PlayerAvatar::Current() = std::move(*image);
}

}  // namespace QEL::Firebase::Core
