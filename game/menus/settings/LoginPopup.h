#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/backend/auth/LoginType.h"

class Loader;

// The first-start login choice on the boot scene: a guest, play-games and social button,
// and the privacy-policy button. The loader shows it when no login type is stored; a choice
// signs in through the loader behind the loading wheel, which then loads the first scene.
class LoginPopup : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::GameObject> panel;
    engine::Handle<Loader> loader;
    // The provider buttons' objects, hidden when the remote switch turns provider logins off.
    std::vector<engine::Handle<engine::GameObject>> loginObjects;

    void Awake() override;
    void Show();
    void Hide();
    bool isShown() const;
    // A press is refused while a login from the popup is under way.
    bool busy() const { return busy_; }

    // The buttons.
    void OnLoginAsGuest() { Press(LoginType::Guest); }
    void OnLoginWithGpg() { Press(LoginType::Gpg); }
    void OnLoginWithFacebook() { Press(LoginType::Facebook); }
    void OnShowPrivacyPolicy();

    // The loader's callbacks.
    void OnSuccess();
    void OnFail();

private:
    void Press(LoginType type);
    bool busy_ = false;
};
