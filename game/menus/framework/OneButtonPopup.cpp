/*
 * Fills and toggles a popup and keeps one close action, which Show replaces and Close uses up.
 * Each widget is reached through its handle, so a missing one is skipped and the rest still works.
 */
#include "game/menus/framework/OneButtonPopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

void OneButtonPopup::Awake() {
    if (engine::GameObject* root = popup.Get()) root->SetActive(false);
    if (engine::Button* b = button.Get()) b->onClick.AddListener(*this, [this] { Close(); });
}

void OneButtonPopup::Show(const std::string& messageText, const std::string& buttonCaption,
                          std::function<void()> actionOnClose) {
    if (engine::Text* t = message.Get()) t->SetText(messageText);
    if (engine::Text* t = buttonText.Get()) t->SetText(buttonCaption);
    actionOnClose_ = std::move(actionOnClose);
    if (engine::GameObject* root = popup.Get()) root->SetActive(true);
}

void OneButtonPopup::Close() {
    // The member is emptied before the action is called, so an action that itself calls Close, or
    // a second click, finds nothing left to run.
    if (auto action = std::exchange(actionOnClose_, {})) action();
    if (engine::GameObject* root = popup.Get()) root->SetActive(false);
}

bool OneButtonPopup::isShown() const {
    const engine::GameObject* root = popup.Get();
    return root && root->activeSelf();
}
