/*
 * Builds the paths of the championship rows from an id, and holds the table that pairs the main
 * menu's object paths with a description and a flag for whether each is active when the menu
 * opens. The table is filled once and then shared by reference. Its flags have to agree with the
 * main menu's recipe: the doors that the recipe creates inactive are entered here with false.
 */
#include "content/scenes/MainMenuPaths.h"

namespace content::mainmenu {

// The id goes in as plain decimal, with no padding or range check: 2 gives
// "ChampionshipMenu/Panel/Rows/Championship2".
std::string ChampionshipRow(int championship) {
    return "ChampionshipMenu/Panel/Rows/Championship" + std::to_string(championship);
}

// Extends the row's path, so a renamed row moves its button along: 0 gives
// "ChampionshipMenu/Panel/Rows/Championship0/EnterButton".
std::string ChampionshipEnterButton(int championship) {
    return ChampionshipRow(championship) + "/EnterButton";
}

const std::vector<MenuPath>& Paths() {
    // A local static is filled on the first call and lives until the program ends, so callers may
    // keep the returned reference.
    static const std::vector<MenuPath> paths = {
        {kScreen, "the main screen", true},
        {kTopBarName, "the top bar: the player's name", true},
        {kTopBarSoft, "the top bar: coins", true},
        {kTopBarHard, "the top bar: gems", true},
        {kSoftFx, "the burst of coins into the top bar", true},
        {kHardFx, "the burst of gems into the top bar", true},
        {kChampionshipsButton, "opens the championship screen", true},
        {kPlayButton, "the offline test ride (small, bottom right)", true},
        {kNicknameButton, "opens the nickname popup", true},
        {kOnlineName, "the player's name and the players online", true},
        {kGarageButton, "the garage's door, with an indicator (inactive until the garage is built)", false},
        {kCratesButton, "the crates' door (inactive until the crate shelf is built)", false},
        {kShopButton, "the shop's door, with an indicator (inactive until the shop is built)", false},
        {kDivisionsButton, "the divisions' door (inactive: the divisions open from their own entry, below)", false},
        {kDailyButton, "the daily rewards' door, with an indicator (inactive until they are built)", false},
        {kStreakButton, "the ad streak's door (inactive until the streak window is built)", false},
        {kSettingsButton, "the settings' door, with an indicator (inactive: the settings open from their own door, below)", false},
        {kBadges, "the column of promotional badges", true},
        {kJumpEventBadge, "the jump event's badge: opens its difficulty list (shown while the event is open)", false},
        {kBikePreview, "the drag area that turns the bike", true},
        {kBikePlatform, "the turntable with the bike, in the 3D scene", true},
        {kChampionshipScreen, "the championship screen (hidden until opened)", true},
        {kChampionshipSoft, "the championship screen's header: coins", true},
        {kChampionshipHard, "the championship screen's header: gems", true},
    };
    return paths;
}

}  // namespace content::mainmenu
