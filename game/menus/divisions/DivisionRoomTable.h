#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/core/data/Records.h"
#include "game/menus/divisions/DivisionPlayerUI.h"

// A room's ranked rows as the divisions tab and the table after a duel show it, and last
// week's final table: rows copied from a hidden template under its parent and reused, the
// zone separators placed among them, the wait for the avatars, the scroll to the player.
class DivisionRoomTable {
public:
    // ---- set in the scene recipe
    std::optional<engine::Prefab> leaderboardUserPrefab;
    // The row container: the template's parent.
    engine::Handle<engine::RectTransform> contentPanel;
    engine::Handle<engine::Transform> separatorRankUp;
    engine::Handle<engine::Transform> separatorRankDown;
    engine::Handle<engine::GameObject> downloadingDataText;
    // ---- the rows made so far, in table order
    std::vector<engine::Handle<DivisionPlayerUI>> leaderboardPlayers;

    void DisableAllUsers();
    void ShowLoading(bool shown);
    // Fills one row a player (at most kMaxRows), each with its place (the list's order, or
    // each player's own `rank` when `ownRanks` and it lies in the list) and the crates of
    // `division`; returns the player's own row.
    engine::Handle<DivisionPlayerUI> Fill(const std::vector<DivisionPlayer>& players, int division,
                                          bool ownRanks);
    // Rows filled by the last Fill.
    std::size_t filled() const { return filled_; }
    // How many fillings have been shown so far (their avatars settled).
    int shownCount() const { return shownCount_; }
    // Once every row's avatar is settled: the notice hidden, the rows shown, the separators
    // after the first `players_rank_up` rows and before the last `players_rank_down` places
    // of a full room of `division` (none for a division the content does not have), and
    // the player's row scrolled into view.
    engine::Routine WaitForAvatars(engine::Handle<DivisionPlayerUI> playerObject, int division);

    // The players by soft, highest first; a non-finite soft counts as 0.
    static std::vector<DivisionPlayer> Sorted(std::vector<DivisionPlayer> players);

private:
    void PlaceSeparators(int division);
    std::size_t filled_ = 0;
    int shownCount_ = 0;
    bool unknownDivisionLogged_ = false;
};
