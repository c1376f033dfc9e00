#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/backend/auth/LoginType.h"

// The first-start login choice: a guest, play-games and social button.
class LoginPopup : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::GameObject> panel;
    // The provider buttons' objects, hidden when the remote switch turns provider logins off.
    std::vector<engine::Handle<engine::GameObject>> loginObjects;

    void Awake() override;
    void Show();
    void Hide();
    bool isShown() const;
    // A press is refused while a login from the popup is under way.
    bool busy() const { return busy_; }

    // The buttons.
    void ButtonGuest() { Press(LoginType::Guest); }
    void ButtonGpg() { Press(LoginType::Gpg); }
    void ButtonFacebook() { Press(LoginType::Facebook); }

private:
    void Press(LoginType type);
    bool busy_ = false;
};
