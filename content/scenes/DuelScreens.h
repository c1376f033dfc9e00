#pragma once

namespace engine {
class Transform;
}

namespace content {

// The duel screens of the boot scene, kept for the whole run: the hub of the duel screens
// with the matchmaking popup ("SearchingOpponentPopup") and the nickname popup, the
// lost-connection pause, the disconnection message and the course-load waiting panel.
void CreateDuelScreens();

// The race's 3-2-1 overlay ("Track").
void CreateCountdownOverlay();

// The main menu's player name, online count and nickname button, on `panel` ("Online").
void CreateMainMenuOnline(engine::Transform& panel);

}  // namespace content
