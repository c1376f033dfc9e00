#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class Transform;
}
class ChampionshipItem;
class MenuBase;
struct EnterChampionshipResult;

// The championship screen: one row per championship of the content, and the entry
// request a row's enter button starts. A success reply hands over to the matchmaking (the
// menu controller's join); a reply that refuses the entry (canEnter false) joins nothing,
// and the screen comes back with its rows refreshed. Showing the screen refreshes every row.
class ChampionshipMenuController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    // Rows with this id or higher are locked whatever the progress.
    int lockedChampionships = 2;
    // Builds one row: an object carrying a ChampionshipItem, wired but for its id.
    std::optional<engine::Prefab> championshipObjectTemplate;
    engine::Handle<engine::Transform> championshipObjectsParent;
    // The championship screen.
    engine::Handle<MenuBase> menu;

    // The rows, in id order.
    std::vector<engine::Handle<ChampionshipItem>> championshipItems;

    // Keeps both ids for the race, shows the loading wheel and asks the backend to enter.
    void OnEnterChampionship(int championshipId, int mapId);
    // Refreshes every row.
    void RefreshChampionships();

    void Awake() override;
    // Builds the rows.
    void Start() override;

private:
    void OnEntryReply(const EnterChampionshipResult& result);
};
