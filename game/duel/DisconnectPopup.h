#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/menus/framework/OneButtonPopup.h"

// The message of a disconnection from the server: the game pauses, the message shows with a
// "Close" button, and a scene other than "MainMenu" gives way to it (loaded directly, not
// through the loader). Only the debug action raises the disconnection.
class DisconnectPopup : public OneButtonPopup {
public:
    void ShowPopup(const std::string& message);
    void OnClose();

    void Awake() override;

private:
    engine::Subscription disconnected_;
};
