#include "game/menus/settings/AccountPopups.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/FbAuth.h"
#include "game/backend/bootstrap/FbLoader.h"
#include "game/core/data/Prefs.h"
#include "game/duel/match/NetworkClient.h"
#include "game/services/social/FacebookManager.h"
#include "sdk/playgames/PlayGames.h"

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbAuth;

namespace {

// After a sign-in back into the previous account: its type, its profile, its name. A
// guest keeps the name it had: a new generated name would rename the player for a
// securing that did not happen.
void InstallPrevious(LoginType previous, const std::shared_ptr<PrefsData>& data) {
    FbManager::SetUserLoginType(previous);
    Prefs::Init(data);
    if (previous != LoginType::Guest) FbManager::SetPlayerName();
}

// After a sign-in into the chosen account: its profile, its social id and its name.
void InstallNew(const std::shared_ptr<PrefsData>& data) {
    Prefs::Init(data);
    FbLoader::SendFacebookIdToFirebase();
    FbManager::SetPlayerName();
}

using User = std::optional<sdk::auth::User>;

// A guest sign-in finds the guest's progress only while the guest's own user is current
// again; with the provider's user still current it would make a new, empty guest.
bool GuestSignInWouldMakeANewGuest(LoginType previous, const User& previousUser) {
    return previous == LoginType::Guest && FbAuth::firebaseUser() != previousUser;
}

// The attempt failed with `reason`: the player is signed in again with the previous type,
// unless that would put a new guest in the place of the previous one. Then nothing more is
// done: the stored type stays and the failure says why.
template <class Popup>
void SignInAgain(engine::Handle<Popup> self, LoginType previous, const User& previousUser,
                 const std::string& reason) {
    if (auto* p = self.Get()) p->SetFailure(reason);
    if (GuestSignInWouldMakeANewGuest(previous, previousUser)) {
        engine::Debug::LogError("[AccountPopups] " + reason + "; " +
                                AccountSignInPopup::kPreviousNotRestored);
        if (auto* p = self.Get()) {
            p->SetFailure(reason + "; " + AccountSignInPopup::kPreviousNotRestored);
            p->Done();
        }
        return;
    }
    FbManager::Instance().SignIn(
        [self, previous](const std::shared_ptr<PrefsData>& data) {
            InstallPrevious(previous, data);
            if (auto* p = self.Get()) p->Done();
        },
        [self, reason](const std::string& again) {
            if (auto* p = self.Get()) {
                p->SetFailure(reason + "; signing in again failed: " + again);
                p->Done();
            }
        },
        previous, SignInReason::LogIn);
}

}  // namespace

void SecureAccountPopup::Secure(LoginType type) {
    const LoginType previous = FbManager::UserLoginType();
    const User previousUser = FbAuth::firebaseUser();
    if (!Begin()) return;
    engine::Handle<SecureAccountPopup> self(this);
    FbManager::Instance().SignIn(
        [self, type](const std::shared_ptr<PrefsData>& data) {
            FbManager::SetUserLoginType(type);
            if (auto* p = self.Get()) p->Done();
            InstallNew(data);
        },
        [self, previous, previousUser](const std::string& reason) {
            if (self.Get()) SignInAgain(self, previous, previousUser, reason);
        },
        type, SignInReason::SecureAccount);
}

void RecoverAccountPopup::Recover(LoginType type) {
    const LoginType previous = FbManager::UserLoginType();
    const User previousUser = FbAuth::firebaseUser();
    if (!Begin()) return;
    engine::Handle<RecoverAccountPopup> self(this);
    FbManager::Instance().SignIn(
        [self, type](const std::shared_ptr<PrefsData>& data) {
            FbManager::SetUserLoginType(type);
            if (auto* p = self.Get()) p->Done();
            InstallNew(data);
            if (type == LoginType::Facebook) sdk::playgames::PlayGames::Instance().SignOut();
            if (type == LoginType::Gpg) FacebookManager::LogOut();
        },
        [self, previous, previousUser](const std::string& reason) {
            if (self.Get()) SignInAgain(self, previous, previousUser, reason);
        },
        type, SignInReason::LogIn);
}
