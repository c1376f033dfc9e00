/*
 * Opens and closes the name popup and passes an accepted name on to the network actions.
 */
#include "game/menus/framework/SetNamePopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/util/PlayerName.h"
#include "game/duel/match/NetworkClientActions.h"

namespace {
void SetShown(const engine::Handle<engine::GameObject>& popup, bool shown) {
    if (engine::GameObject* root = popup.Get()) root->SetActive(shown);
}
}  // namespace

void SetNamePopup::Awake() { SetShown(popup, false); }

void SetNamePopup::Show() { SetShown(popup, true); }

void SetNamePopup::OnSetName() {
    const engine::InputField* field = textField.Get();
    // A missing text field gives an empty name, which is handled like one that cleans to nothing:
    // no send, and the popup stays open.
    const std::string name = field ? CleanPlayerName(field->text()) : std::string();
    if (name.empty()) return;
    NetworkClientActions::SetPlayerName(name);
    SetShown(popup, false);
}

void SetNamePopup::OnCancel() { SetShown(popup, false); }
