#include "game/menus/settings/AccountPopups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/backend/FbManager.h"
#include "game/backend/auth/FbAuth.h"
#include "game/backend/bootstrap/FbLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Prefs.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/settings/SettingsController.h"
#include "game/services/social/FacebookManager.h"
#include "sdk/playgames/PlayGames.h"

using QEL::Firebase::FbManager;
using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbAuth;

namespace {

constexpr const char* kTag = "[AccountPopups] ";

// One account sign-in runs at a time over both popups: a second one would sign in over the
// first while its reply is still to come.
bool& Running() {
    static bool running = false;
    return running;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { Running() = false; });

void Activate(const engine::Handle<engine::GameObject>& object, bool on) {
    if (auto* o = object.Get()) o->SetActive(on);
}

void SetInteractable(const engine::Handle<engine::Button>& button, bool on) {
    if (auto* b = button.Get()) b->SetInteractable(on);
}

// Installs the profile of a sign-in. Every screen has been told already: the sign-in's
// profile call publishes the profile event on its reply, and the mirror installs the
// profile ahead of the screens' handlers.
void InstallProfile(const std::shared_ptr<PrefsData>& profile) { Prefs::Init(profile); }

void RefreshSettings(const engine::Handle<SettingsController>& settings) {
    if (auto* s = settings.Get()) s->Refresh();
}

}  // namespace

// ---- shared

bool AccountSignInPopup::AnySignInRunning() { return Running(); }

void AccountSignInPopup::Awake() {
    MenuBase::Awake();
    if (auto* image = buttonFacebook.Get()) btnFacebook = image->gameObject().GetComponent<engine::Button>();
    if (auto* image = buttonGpg.Get()) btnGpg = image->gameObject().GetComponent<engine::Button>();
}

void AccountSignInPopup::Show() {
    Refresh();
    MenuBase::Show();
}

void AccountSignInPopup::OnDestroy() {
    if (busy_) Done();
    MenuBase::OnDestroy();
}

bool AccountSignInPopup::Begin(LoginType type) {
    if (busy_ || Running()) return false;
    busy_ = true;
    Running() = true;
    failure_.reset();
    previousLoginType = FbManager::UserLoginType();
    loginType = type;
    previousUser_ = FbAuth::firebaseUser();
    return true;
}

void AccountSignInPopup::Done() {
    if (busy_) Running() = false;
    busy_ = false;
}

void AccountSignInPopup::SetButtonSprite(engine::Image* image, const char* name) {
    if (!image) return;
    const SpriteName sprite = sprites ? sprites->GetSprite(name) : SpriteName();
    if (sprite.empty()) {
        engine::Debug::LogError(std::string(kTag) + "no button sprite \"" + name +
                                "\"; the button keeps its look");
        return;
    }
    image->SetSprite(sprite);
}

void AccountSignInPopup::InstallNew(const std::shared_ptr<PrefsData>& profile) {
    InstallProfile(profile);
    FbLoader::SendFacebookIdToFirebase();
    FbManager::SetPlayerName();
}

void AccountSignInPopup::SignInAgain(const std::string& reason) {
    SetFailure(reason);
    loginType = previousLoginType;
    // A guest sign-in finds the guest's progress only while the guest's own user is current
    // again; with the provider's user still current it would make a new, empty guest. Then
    // nothing more is done: the stored type stays and the failure says why.
    if (loginType == LoginType::Guest && FbAuth::firebaseUser() != previousUser_) {
        engine::Debug::LogError(std::string(kTag) + reason + "; " + kPreviousNotRestored);
        SetFailure(reason + "; " + kPreviousNotRestored);
        HideBusy();
        Done();
        return;
    }
    engine::Handle<AccountSignInPopup> self(this);
    FbManager::Instance().SignIn(
        [self](const std::shared_ptr<PrefsData>& profile) {
            if (auto* p = self.Get()) p->OnLoginAsGuestSuccess(profile);
        },
        [self, reason](const std::string& again) {
            if (auto* p = self.Get()) p->OnLoginAsGuestFail(reason + "; signing in again failed: " + again);
        },
        loginType, SignInReason::LogIn);
}

void AccountSignInPopup::OnLoginAsGuestSuccess(const std::shared_ptr<PrefsData>& profile) {
    FbManager::SetUserLoginType(loginType);
    HideBusy();
    InstallProfile(profile);
    Refresh();
    // A guest keeps the name it had: a new generated name would rename the player for a
    // securing that did not happen.
    if (loginType != LoginType::Guest) FbManager::SetPlayerName();
    Done();
}

void AccountSignInPopup::OnLoginAsGuestFail(const std::string& text) {
    // The stored type and the profile in memory stay as they were.
    SetFailure(text);
    HideBusy();
    Done();
}

// ---- securing

void SecureAccountPopup::Refresh() {
    const LoginType stored = FbManager::UserLoginType();
    const bool guest = stored == LoginType::Guest;
    Activate(securedAccount, !guest);
    Activate(notSecuredAccount, guest);
    SetInteractable(btnFacebook, guest);
    SetInteractable(btnGpg, guest);
    const char* facebook = guest ? kBlue : stored == LoginType::Facebook ? kGreen : kGray;
    const char* gpg = guest ? kBlue : stored == LoginType::Gpg ? kGreen : kGray;
    SetButtonSprite(buttonFacebook.Get(), facebook);
    SetButtonSprite(buttonGpg.Get(), gpg);
}

void SecureAccountPopup::HideBusy() { LoadingWheel::HideInstance(); }

void SecureAccountPopup::Secure(LoginType type) {
    if (!Begin(type)) return;
    LoadingWheel::ShowInstance();
    engine::Handle<SecureAccountPopup> self(this);
    FbManager::Instance().SignIn(
        [self, type](const std::shared_ptr<PrefsData>& profile) {
            if (auto* p = self.Get()) return p->OnLoginSuccess(profile);
            // The popup went meanwhile (and with it the running sign-in's mark); the account
            // is secured all the same.
            FbManager::SetUserLoginType(type);
            InstallNew(profile);
        },
        [self](const std::string& text) {
            if (auto* p = self.Get()) p->OnLoginFail(text);
        },
        loginType, SignInReason::SecureAccount);
}

void SecureAccountPopup::OnLoginSuccess(const std::shared_ptr<PrefsData>& profile) {
    FbManager::SetUserLoginType(loginType);
    Refresh();
    RefreshSettings(settingsController);
    HideBusy();
    Done();
    InstallNew(profile);
}

void SecureAccountPopup::OnLoginFail(const std::string& text) { SignInAgain(text); }

// ---- recovering

void RecoverAccountPopup::Refresh() {
    const LoginType stored = FbManager::UserLoginType();
    SetInteractable(btnFacebook, stored != LoginType::Facebook);
    SetInteractable(btnGpg, stored != LoginType::Gpg);
    SetButtonSprite(buttonFacebook.Get(), stored == LoginType::Facebook ? kGreen : kBlue);
    SetButtonSprite(buttonGpg.Get(), stored == LoginType::Gpg ? kGreen : kBlue);
}

void RecoverAccountPopup::CloseLoading() {
    Activate(gpgLoadingPopup, false);
    Activate(facebookLoadingPopup, false);
}

void RecoverAccountPopup::Recover(LoginType type) {
    if (!Begin(type)) return;
    Activate(type == LoginType::Facebook ? facebookLoadingPopup : gpgLoadingPopup, true);
    engine::Handle<RecoverAccountPopup> self(this);
    FbManager::Instance().SignIn(
        [self, type](const std::shared_ptr<PrefsData>& profile) {
            if (auto* p = self.Get()) return p->OnLoginSuccess(profile);
            FbManager::SetUserLoginType(type);
            InstallNew(profile);
        },
        [self](const std::string& text) {
            if (auto* p = self.Get()) p->OnLoginFail(text);
        },
        loginType, SignInReason::LogIn);
}

void RecoverAccountPopup::OnLoginSuccess(const std::shared_ptr<PrefsData>& profile) {
    FbManager::SetUserLoginType(loginType);
    if (loginType == LoginType::Facebook) sdk::playgames::PlayGames::Instance().SignOut();
    if (loginType == LoginType::Gpg) FacebookManager::LogOut();
    Refresh();
    RefreshSettings(settingsController);
    CloseLoading();
    Done();
    InstallNew(profile);
}

void RecoverAccountPopup::OnLoginFail(const std::string& text) { SignInAgain(text); }
