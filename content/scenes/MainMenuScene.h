#pragma once

namespace content {

// The scene "MainMenu", the hub of the game after sign-in (laid out for 1280x720): the
// menus' shared pieces, the top bar, the championship screen, batch doors of the screens
// still to come, the badge column and the bike on its turntable. Object paths are listed in
// MainMenuPaths.h.
void RegisterMainMenuScene();

}  // namespace content
