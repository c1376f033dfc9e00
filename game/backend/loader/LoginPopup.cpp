/*
 * Shows the login choice and turns a button press into one login attempt through the loader. A
 * busy flag spans the attempt: success clears it and hides the panel, while failure just clears
 * it.
 */
#include "game/backend/loader/LoginPopup.h"

#include "engine/core/GameObject.h"
#include "game/backend/loader/Loader.h"
#include "game/core/remote/FbRemoteConfig.h"

void LoginPopup::Awake() {
    if (auto* p = panel.Get()) p->SetActive(false);
}

void LoginPopup::Show() {
    if (!FbRemoteConfig::loginPopupEnabled)
        for (auto& object : loginObjects)
            if (auto* o = object.Get()) o->SetActive(false);
    if (auto* p = panel.Get()) p->SetActive(true);
}

void LoginPopup::Hide() {
    if (auto* p = panel.Get()) p->SetActive(false);
}

bool LoginPopup::isShown() const {
    auto* p = panel.Get();
    return p && p->activeInHierarchy();
}

void LoginPopup::Press(LoginType type) {
    if (busy_ || !isShown()) return;
    // Set before the call, so that a callback arriving immediately can clear it; set afterwards,
    // it would stay true and block later presses.
    busy_ = true;
    engine::Handle<LoginPopup> self(this);
    Loader::TryToLogIn(
        type,
        [self] {
            if (auto* popup = self.Get()) {
                popup->busy_ = false;
                popup->Hide();
            }
        },
        [self] {
            // The popup stays for another try; the failure text is not shown.
            if (auto* popup = self.Get()) popup->busy_ = false;
        });
}
