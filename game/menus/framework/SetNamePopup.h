#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class InputField;
}  // namespace engine

// Asks for the player name. Its two buttons are bound to OnSetName and OnCancel.
class SetNamePopup : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::InputField> textField;
    // The popup's root, active while shown.
    engine::Handle<engine::GameObject> popup;

    void Show();
    // Sends the typed name, cleaned by CleanPlayerName, to the match hub and closes the
    // popup. A name that cleans to nothing is not sent, and the popup stays open.
    void OnSetName();
    void OnCancel();

    void Awake() override;
};
