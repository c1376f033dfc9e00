#pragma once

// The two account popups of the settings screen: securing a guest account with a provider,
// and recovering an existing account of a provider in place of the current one. When the
// attempt fails, the player is signed in again with the previous login type.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/backend/auth/LoginType.h"
#include "game/menus/framework/MenuBase.h"
#include "sdk/auth/Auth.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class SettingsController;
struct NamedSpritesSO;
struct PrefsData;

// What the two account popups share: one account sign-in at a time over both popups, why
// the last one failed, and the provider buttons' look.
class AccountSignInPopup : public MenuBase {
public:
    static inline const std::string kPreviousNotRestored =
        "the previous account could not be signed in again; no new guest was made";
    static constexpr const char* kGreen = "button_green_large";
    static constexpr const char* kBlue = "button_blue_large";
    static constexpr const char* kGray = "button_gray_large";

    // ---- set in the scene recipe
    engine::Handle<SettingsController> settingsController;
    engine::Handle<engine::Image> buttonFacebook;
    engine::Handle<engine::Image> buttonGpg;
    std::shared_ptr<NamedSpritesSO> sprites;

    // ---- looked up at creation on the two images' objects
    engine::Handle<engine::Button> btnFacebook;
    engine::Handle<engine::Button> btnGpg;

    LoginType previousLoginType = LoginType::None;
    LoginType loginType = LoginType::None;

    // Creation: the base set-up, then the button look-up.
    void Awake() override;
    // Refresh(), then the base Show().
    void Show() override;
    // A popup that goes while its sign-in runs lets the other popup sign in again.
    void OnDestroy() override;
    virtual void Refresh() = 0;

    // While this popup's sign-in runs.
    bool busy() const { return busy_; }
    // While an account sign-in of either popup runs; a press in either is ignored then.
    static bool AnySignInRunning();
    // The sign-in has ended.
    void Done();
    // Why the last attempt failed, for the logs and tests (the player sees no text); none after a success.
    const std::optional<std::string>& failure() const { return failure_; }
    void SetFailure(std::optional<std::string> text) { failure_ = std::move(text); }

    // The end of an attempt that failed: the fallback signed in again (profile) or did not.
    void OnLoginAsGuestSuccess(const std::shared_ptr<PrefsData>& profile);
    void OnLoginAsGuestFail(const std::string& text);

protected:
    // Starts an attempt with `type`; false while any account sign-in runs.
    bool Begin(LoginType type);
    // Hides what shows the sign-in running.
    virtual void HideBusy() = 0;
    // The failed attempt's fallback: signed in again with previousLoginType.
    void SignInAgain(const std::string& reason);
    // Gives a provider button its look; a sprite the popup does not have is logged and the
    // button keeps its look.
    void SetButtonSprite(engine::Image* image, const char* name);
    // The new account's profile, social id and name.
    static void InstallNew(const std::shared_ptr<PrefsData>& profile);

private:
    bool busy_ = false;
    std::optional<std::string> failure_;
    // The signed-in user before the attempt: a guest fallback must find that same user.
    std::optional<sdk::auth::User> previousUser_;
};

class SecureAccountPopup : public AccountSignInPopup {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::GameObject> securedAccount;
    engine::Handle<engine::GameObject> notSecuredAccount;

    // The section and the two buttons by the stored login type.
    void Refresh() override;
    void OnSecureWithFacebook() { Secure(LoginType::Facebook); }
    void OnSecureWithGpg() { Secure(LoginType::Gpg); }
    // Links the guest's progress to the provider account behind the loading wheel.
    void Secure(LoginType type);

    void OnLoginSuccess(const std::shared_ptr<PrefsData>& profile);
    void OnLoginFail(const std::string& text);

protected:
    void HideBusy() override;
};

class RecoverAccountPopup : public AccountSignInPopup {
public:
    // ---- set in the scene recipe: the busy object of each provider
    engine::Handle<engine::GameObject> gpgLoadingPopup;
    engine::Handle<engine::GameObject> facebookLoadingPopup;

    // The two buttons by the stored login type.
    void Refresh() override;
    // Hides both busy objects.
    void CloseLoading();
    void OnRecoverWithFacebook() { Recover(LoginType::Facebook); }
    void OnRecoverWithGpg() { Recover(LoginType::Gpg); }
    // Signs in with the provider's account; on success signs out of the other provider.
    void Recover(LoginType type);

    void OnLoginSuccess(const std::shared_ptr<PrefsData>& profile);
    void OnLoginFail(const std::string& text);

protected:
    void HideBusy() override { CloseLoading(); }
};
