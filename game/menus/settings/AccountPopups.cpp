#include "game/menus/settings/AccountPopups.h"

#include <memory>

#include "engine/core/Object.h"
#include "game/backend/FbManager.h"
#include "game/backend/bootstrap/FbLoader.h"
#include "game/core/data/Prefs.h"
#include "game/duel/match/NetworkClient.h"
#include "game/services/social/FacebookManager.h"
#include "sdk/playgames/PlayGames.h"

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;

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

template <class Popup>
void SignInAgain(engine::Handle<Popup> self, LoginType previous) {
    FbManager::Instance().SignIn(
        [self, previous](const std::shared_ptr<PrefsData>& data) {
            InstallPrevious(previous, data);
            if (auto* p = self.Get()) p->Done();
        },
        [self](const std::string&) {
            if (auto* p = self.Get()) p->Done();
        },
        previous, SignInReason::LogIn);
}

}  // namespace

void SecureAccountPopup::Secure(LoginType type) {
    if (busy_) return;
    const LoginType previous = FbManager::UserLoginType();
    busy_ = true;
    engine::Handle<SecureAccountPopup> self(this);
    FbManager::Instance().SignIn(
        [self, type](const std::shared_ptr<PrefsData>& data) {
            FbManager::SetUserLoginType(type);
            if (auto* p = self.Get()) p->Done();
            InstallNew(data);
        },
        [self, previous](const std::string&) {
            if (self.Get()) SignInAgain(self, previous);
        },
        type, SignInReason::SecureAccount);
}

void RecoverAccountPopup::Recover(LoginType type) {
    if (busy_) return;
    const LoginType previous = FbManager::UserLoginType();
    busy_ = true;
    engine::Handle<RecoverAccountPopup> self(this);
    FbManager::Instance().SignIn(
        [self, type](const std::shared_ptr<PrefsData>& data) {
            FbManager::SetUserLoginType(type);
            if (auto* p = self.Get()) p->Done();
            InstallNew(data);
            if (type == LoginType::Facebook) sdk::playgames::PlayGames::Instance().SignOut();
            if (type == LoginType::Gpg) FacebookManager::LogOut();
        },
        [self, previous](const std::string&) {
            if (self.Get()) SignInAgain(self, previous);
        },
        type, SignInReason::LogIn);
}
