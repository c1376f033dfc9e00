#pragma once

// The least of the account screens of the settings: securing a guest account with a
// provider, and recovering an account with a provider. The menus module gives them
// their screens; the flows stay.

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/backend/auth/LoginType.h"

// What the two account screens share: one sign-in at a time, and why the last one failed.
class AccountSignInPopup : public engine::Behaviour {
public:
    static inline const std::string kPreviousNotRestored =
        "the previous account could not be signed in again; no new guest was made";

    // While a sign-in runs (the loading wheel is shown).
    bool busy() const { return busy_; }
    // The sign-in has ended (the loading wheel hides).
    void Done() { busy_ = false; }
    // Why the last attempt failed, for the screen to show; none after a success.
    const std::optional<std::string>& failure() const { return failure_; }
    void SetFailure(std::optional<std::string> text) { failure_ = std::move(text); }

protected:
    // Starts an attempt; false while one runs.
    bool Begin() {
        if (busy_) return false;
        busy_ = true;
        failure_.reset();
        return true;
    }

private:
    bool busy_ = false;
    std::optional<std::string> failure_;
};

class SecureAccountPopup : public AccountSignInPopup {
public:
    // Links the guest's progress to the provider account. On failure the player is
    // signed in again with the previous login type.
    void Secure(LoginType type);
};

class RecoverAccountPopup : public AccountSignInPopup {
public:
    // Signs in with the provider's account; on success signs out of the other provider.
    // On failure the player is signed in again with the previous login type.
    void Recover(LoginType type);
};
