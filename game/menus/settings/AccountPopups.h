#pragma once

// The least of the account screens of the settings: securing a guest account with a
// provider, and recovering an account with a provider. The menus module gives them
// their screens; the flows stay.

#include "engine/core/Behaviour.h"
#include "game/backend/auth/LoginType.h"

class SecureAccountPopup : public engine::Behaviour {
public:
    // Links the guest's progress to the provider account. On failure the player is
    // signed in again with the previous login type.
    void Secure(LoginType type);
    // While a sign-in runs (the loading wheel is shown).
    bool busy() const { return busy_; }
    // The sign-in has ended (the loading wheel hides).
    void Done() { busy_ = false; }

private:
    bool busy_ = false;
};

class RecoverAccountPopup : public engine::Behaviour {
public:
    // Signs in with the provider's account; on success signs out of the other provider.
    void Recover(LoginType type);
    bool busy() const { return busy_; }
    void Done() { busy_ = false; }

private:
    bool busy_ = false;
};
