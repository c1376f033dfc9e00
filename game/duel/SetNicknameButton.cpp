/*
 * Passes the button press on to the current duel UI controller, or logs a warning when there is
 * none.
 */
#include "game/duel/SetNicknameButton.h"

#include "engine/core/Log.h"
#include "game/duel/OnlineGameUIController.h"

void SetNicknameButton::OnShowNicknamePopup() {
    if (OnlineGameUIController* ui = OnlineGameUIController::Instance()) {
        ui->ShowNicknamePopup();
    } else {
        engine::Debug::LogWarning("[SetNicknameButton] no duel screens to show the nickname popup");
    }
}
