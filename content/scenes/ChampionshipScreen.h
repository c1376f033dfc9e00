#pragma once

namespace engine {
class Button;
class Transform;
}  // namespace engine
class UiManager;

namespace content {

// The championship screen of the main menu (hidden at first): one row per championship,
// each with its icons, fee, rewards, progress, lock and "EnterButton". The screen's
// registry entry is set in `registry`, and `mainPanel` gains the "ChampionshipsButton"
// that shows the screen, which it returns.
engine::Button& BuildChampionshipScreen(UiManager& registry, engine::Transform& mainPanel);

}  // namespace content
