#pragma once

// The least of the menus that start-up and sign-in use: the login popup, the refresh
// flag of the global ranks and the start of the store. The menus module takes these over.

#include <string>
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

class GlobalRanksMenuController {
public:
    GlobalRanksMenuController() = delete;
    // Lets the global-ranks screen refresh on its next show. Main thread.
    static void ResetRefreshTrigger();
    static bool refreshAllowed();
    static void ConsumeRefresh();
};

class IapManager {
public:
    IapManager() = delete;
    // Starts the store once; later calls do nothing.
    static void Initialize(const std::string& iapIdToBuyAfter);
    static int initializeCalls();
    static bool started();
};
