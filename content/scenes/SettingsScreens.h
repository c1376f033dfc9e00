#pragma once

namespace content {

// The settings screen of the main menu with its securing and recovery popups, the popups'
// flat-coloured button sprites, and the door that opens the screen ("SettingsDoor/SettingsButton").
void BuildSettingsScreens();

}  // namespace content
