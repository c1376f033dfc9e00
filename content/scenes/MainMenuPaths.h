#pragma once

#include <string>
#include <vector>

namespace content::mainmenu {

// The main menu's objects that a player's hands, the runner, the tests and the README reach,
// by their paths in the scene. The recipe builds exactly these names.
inline constexpr const char* kScreen = "MainMenuScreen";
inline constexpr const char* kTopBarName = "MainMenuScreen/Panel/TopBar/PlayerName";
inline constexpr const char* kTopBarSoft = "MainMenuScreen/Panel/TopBar/Soft/Amount";
inline constexpr const char* kTopBarHard = "MainMenuScreen/Panel/TopBar/Hard/Amount";
inline constexpr const char* kChampionshipsButton = "MainMenuScreen/Panel/ChampionshipsButton";
inline constexpr const char* kPlayButton = "MainMenuScreen/Panel/PlayButton";
inline constexpr const char* kNicknameButton = "MainMenuScreen/Panel/Online/NicknameButton";
inline constexpr const char* kOnlineName = "MainMenuScreen/Panel/Online/PlayerName";
inline constexpr const char* kDoors = "MainMenuScreen/Panel/Doors";
inline constexpr const char* kGarageButton = "MainMenuScreen/Panel/Doors/GarageButton";
inline constexpr const char* kCratesButton = "MainMenuScreen/Panel/Doors/CratesButton";
inline constexpr const char* kShopButton = "MainMenuScreen/Panel/Doors/ShopButton";
inline constexpr const char* kDivisionsButton = "MainMenuScreen/Panel/Doors/DivisionsButton";
inline constexpr const char* kDailyButton = "MainMenuScreen/Panel/Doors/DailyButton";
inline constexpr const char* kStreakButton = "MainMenuScreen/Panel/Doors/StreakButton";
inline constexpr const char* kSettingsButton = "MainMenuScreen/Panel/Doors/SettingsButton";
inline constexpr const char* kBadges = "MainMenuScreen/Panel/Badges";
inline constexpr const char* kJumpEventBadge = "MainMenuScreen/Panel/Badges/JumpEventBadge/Badge";
inline constexpr const char* kBikePreview = "MainMenuScreen/Panel/BikePreview";
inline constexpr const char* kBikePlatform = "MenuBikePlatform";
inline constexpr const char* kChampionshipScreen = "ChampionshipMenu";
inline constexpr const char* kChampionshipSoft = "ChampionshipMenu/Panel/Header/Soft/Amount";
inline constexpr const char* kChampionshipHard = "ChampionshipMenu/Panel/Header/Hard/Amount";
// The championship rows are named by championship id, from 0: "ChampionshipMenu/Panel/Rows/Championship0".
std::string ChampionshipRow(int championship);
std::string ChampionshipEnterButton(int championship);

// A door's indicator dot, under the door: "MainMenuScreen/Panel/Doors/ShopButton/Indicator".
inline constexpr const char* kIndicatorName = "Indicator";
// The reward bursts into the top bar's balances: "MainMenuScreen/Panel/TopBar/SoftFx".
inline constexpr const char* kSoftFxName = "SoftFx";
inline constexpr const char* kHardFxName = "HardFx";
inline constexpr const char* kSoftFx = "MainMenuScreen/Panel/TopBar/SoftFx";
inline constexpr const char* kHardFx = "MainMenuScreen/Panel/TopBar/HardFx";

struct MenuPath {
    const char* path;
    // What a player finds there.
    const char* what;
    // Whether it is there (active) when the main menu opens.
    bool activeAtStart;
};
// Every path above with what it is, in the README's order.
const std::vector<MenuPath>& Paths();

}  // namespace content::mainmenu
