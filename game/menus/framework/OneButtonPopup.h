#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// A message popup with one button and an action run when it closes. The button has one
// click listener for the popup's whole life, and a close runs only the action given to
// the Show being closed: showing again replaces the action instead of adding to it.
class OneButtonPopup : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    // The popup's root, active while shown.
    engine::Handle<engine::GameObject> popup;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> message;
    engine::Handle<engine::Text> buttonText;

    // Sets both texts, keeps `actionOnClose` (may be empty) and activates the popup.
    virtual void Show(const std::string& messageText, const std::string& buttonCaption,
                      std::function<void()> actionOnClose);
    // Runs the kept action, once, then deactivates the popup.
    virtual void Close();

    bool isShown() const;

    void Awake() override;

private:
    std::function<void()> actionOnClose_;
};
