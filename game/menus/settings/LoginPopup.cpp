/*
 * Shows the login panel and lets one login attempt run at a time. Press marks the popup busy,
 * shows the wheel and hands two callbacks to Loader::TryToLogIn; whichever runs clears the mark
 * and hides the wheel. Success also closes the panel, while failure leaves it open.
 */
#include "game/menus/settings/LoginPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/backend/loader/Loader.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/PrivacyPolicy.h"
#include "game/menus/framework/LoadingWheel.h"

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

void LoginPopup::OnShowPrivacyPolicy() { OpenPrivacyPolicy("[LoginPopup] "); }

void LoginPopup::OnSuccess() {
    busy_ = false;
    LoadingWheel::HideInstance();
    Hide();
}

void LoginPopup::OnFail() {
    // The popup stays for another try; the failure text is not shown.
    busy_ = false;
    LoadingWheel::HideInstance();
}

void LoginPopup::Press(LoginType type) {
    // isShown() looks at the whole hierarchy, so a press is also refused when a parent of the
    // panel is inactive.
    if (busy_ || !isShown()) return;
    // The loader answers the login; without it the wheel would never hide again.
    if (!loader.Get() && !Loader::Instance()) {
        engine::Debug::LogError("[LoginPopup] no loader to sign in with; the choice is ignored");
        return;
    }
    busy_ = true;
    LoadingWheel::ShowInstance();
    // The callbacks hold a handle instead of this, so an answer arriving after the popup is gone
    // calls nothing on it.
    engine::Handle<LoginPopup> self(this);
    Loader::TryToLogIn(
        type,
        [self] {
            if (auto* popup = self.Get()) popup->OnSuccess();
        },
        [self] {
            if (auto* popup = self.Get()) popup->OnFail();
        });
}
