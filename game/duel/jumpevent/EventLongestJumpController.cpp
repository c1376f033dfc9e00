/*
 * Decides which of the jump event's menus the player sees, tells whether a crate can still be won,
 * and loads the ride's scene. The chosen difficulty and its index are kept in statics, so they
 * survive the scene change to the ride and back. One ShowEventMenu overload stores them, and the
 * other checks them against the current configuration before showing anything. The UiManager
 * functions at the end are the way in from other screens and from a finished ride.
 */
#include "game/duel/jumpevent/EventLongestJumpController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "game/backend/loader/Loader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"

namespace {

constexpr const char* kLog = "[EventLongestJumpController] ";

// Statics outlive the scenes, so this registered reset puts them back to their starting values. A
// new static in the class needs its own line here.
const bool kReset = engine::RegisterStaticReset([] {
    EventLongestJumpController::OnSetEventState.Clear();
    EventLongestJumpController::currentDifficulty = {};
    EventLongestJumpController::currentDifficultyId = 0;
    EventLongestJumpController::isUnlocked = false;
});

}  // namespace

// With a received list of {1, 0}, crate 0 is taken, crate 1 is open, and crate 2 lies past the end
// and counts as open.
bool EventLongestJumpController::CheckIsBoxAvailable(int index) {
    const auto& profile = QEL::Firebase::Prefs::data;
    if (!profile || index < 0) return true;
    const auto& received = profile->jumpEventBoxesReceived;
    if (static_cast<std::size_t>(index) >= received.size()) return true;
    return received[static_cast<std::size_t>(index)] != 1;
}

void EventLongestJumpController::ShowDifficultiesMenu() {
    if (MenuBase* menu = eventDifficultyMenu.Get()) menu->Show();
}

void EventLongestJumpController::ShowEventMenu(const LongestJumpDifficulty& difficulty, int difficultyId) {
    // Both statics are stored before Show, because the event menu reads them as it opens. They are
    // kept even when no menu is set.
    currentDifficulty = difficulty;
    currentDifficultyId = difficultyId;
    if (MenuBase* menu = eventMenu.Get()) menu->Show();
}

void EventLongestJumpController::ShowEventMenu() {
    const auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
    // The range test comes first so that the lookup stays inside the list. The name is compared
    // too: if the list changes from easy, hard to hard, easy, index 0 is still valid but now means
    // another difficulty.
    const bool named = currentDifficultyId >= 0 &&
                       static_cast<std::size_t>(currentDifficultyId) < difficulties.size() &&
                       difficulties[static_cast<std::size_t>(currentDifficultyId)].difficulty ==
                           currentDifficulty.difficulty;
    if (!named) {
        // The list the index pointed into has changed: an event menu for it would show one
        // difficulty's crates under another's name, so the player chooses again.
        engine::Debug::Log(std::string(kLog) + "the stored difficulty \"" + currentDifficulty.difficulty +
                           "\" is not in the list any more: back to the difficulties");
        ShowDifficultiesMenu();
        return;
    }
    // The configuration's own record, so that the menu shows the thresholds in force.
    ShowEventMenu(difficulties[static_cast<std::size_t>(currentDifficultyId)], currentDifficultyId);
}

void EventLongestJumpController::StartGameplay() {
    const int mapId = FbRemoteConfig::longestJumpDifficultiesConfig.map_id;
    // A missing map table and an unknown id both give null here; the error is logged and the
    // player stays in the menu.
    const MapData* map = mapsData ? mapsData->GetMap(mapId) : nullptr;
    if (!map) {
        engine::Debug::LogError(std::string(kLog) + "no map " + engine::NumberFormat::ToString(mapId) +
                                " to load");
        return;
    }
    Loader::LoadLevel(map->sceneName, nullptr, engine::LoadSceneMode::Single, true, 0.0f);
}

// The registry's doors to the event, beside the screen they open.

void UiManager::ShowEventLongestJump() {
    UiManager* registry = instance();
    if (!registry) return;
    if (auto* controller = registry->eventLongestJumpController.Get()) controller->ShowDifficultiesMenu();
}

// Opens the screens from the outermost inwards, each skipped if absent, so a player back from a
// ride has the same menus open as before it.
void UiManager::OpenLongestJumpEventMenu() {
    UiManager* registry = instance();
    if (!registry) return;
    if (MenuBase* menu = registry->mainMenu.Get()) menu->Show();
    if (MenuBase* menu = registry->choseGameModeMenu.Get()) menu->Show();
    if (auto* controller = registry->eventLongestJumpController.Get()) {
        controller->ShowDifficultiesMenu();
        // If the stored difficulty has left the configuration, this call shows the difficulty list
        // again and the player stays there.
        controller->ShowEventMenu();
    }
}
