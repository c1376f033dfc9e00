/*
 * Shows a room's players as a ranked list in two stages. Fill hides the rows, reuses or creates as
 * many as it needs and writes the players into them; WaitForAvatars then reveals them together,
 * places the separators and scrolls to the player's row. Fill has to run first, because the second
 * stage relies on the filled_ it leaves and on the row it returns. Sorting is a separate step that
 * Fill does not do itself.
 */
#include "game/menus/divisions/DivisionRoomTable.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/UiFactory.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/menus/divisions/RankTables.h"

void DivisionRoomTable::DisableAllUsers() {
    for (auto& row : leaderboardPlayers) {
        if (row) row->SetActive(false);
    }
}

void DivisionRoomTable::ShowLoading(bool shown) {
    if (engine::GameObject* notice = downloadingDataText.Get()) notice->SetActive(shown);
}

std::vector<DivisionPlayer> DivisionRoomTable::Sorted(std::vector<DivisionPlayer> players) {
    // Equal scores keep their incoming order. Comparing through ShownScore also keeps the order
    // consistent, which a NaN compared directly would break.
    std::stable_sort(players.begin(), players.end(), [](const DivisionPlayer& a, const DivisionPlayer& b) {
        return ShownScore(a.soft) > ShownScore(b.soft);
    });
    return players;
}

engine::Handle<DivisionPlayerUI> DivisionRoomTable::Fill(const std::vector<DivisionPlayer>& players,
                                                         int division, bool ownRanks) {
    // Rows left over from a longer list stay hidden, and the refilled ones do not appear before
    // their avatars are ready.
    DisableAllUsers();
    engine::Handle<DivisionPlayerUI> own;
    const std::size_t count = std::min(players.size(), rank_tables::kMaxRows);
    filled_ = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (leaderboardPlayers.size() <= i) {
            // Without a template or container the table ends at the rows that already exist.
            if (!leaderboardUserPrefab || !contentPanel) break;
            engine::Prefab held = *leaderboardUserPrefab;
            held.active = false;
            engine::GameObject& copy = engine::ui::InstantiateRect(held, *contentPanel.Get());
            leaderboardPlayers.emplace_back(copy.GetComponent<DivisionPlayerUI>());
        }
        DivisionPlayerUI* row = leaderboardPlayers[i].Get();
        if (!row) continue;
        const DivisionPlayer& player = players[i];
        // The rank is 0-based. In a list of 3 players a rank of 5 or -1 is refused, and the player
        // gets the list position instead.
        const bool rankInList = player.rank >= 0 && static_cast<std::size_t>(player.rank) < players.size();
        const int place = ownRanks && rankInList ? player.rank : static_cast<int>(i);
        if (row->UpdatePlayer(player, place, division)) own = leaderboardPlayers[i];
        // One past the last filled row rather than a count of rows, since a missing row in between
        // is skipped.
        filled_ = i + 1;
    }
    return own;
}

void DivisionRoomTable::PlaceSeparators(int division) {
    const auto& content = Content::data;
    const DivisionsData* config = content ? content->divisionsData.get() : nullptr;
    const bool known =
        config && division >= 0 && static_cast<std::size_t>(division) < config->divisions.size();
    if (!known && !unknownDivisionLogged_) {
        // Logged once per table, however often it is refilled.
        unknownDivisionLogged_ = true;
        engine::Debug::LogWarning("[DivisionRoomTable] a division the content does not have: no separators");
    }
    const int size = static_cast<int>(filled_);
    int up = 0;
    int down = 0;
    int max = 0;
    if (known) {
        const DivisionConfig& rules = config->divisions[static_cast<std::size_t>(division)];
        up = rules.players_rank_up;
        down = rules.players_rank_down;
        max = config->max_players_in_room;
    }
    rank_tables::PlaceSeparator(separatorRankUp.Get(), leaderboardPlayers, up, known && up != 0 && up < size);
    // The lower border is counted from a full room, not from the rows present. With 50 places and
    // 10 going down it belongs after row 40, and it is left out while 40 or fewer rows are filled.
    rank_tables::PlaceSeparator(separatorRankDown.Get(), leaderboardPlayers, max - down,
                                known && down != 0 && max - down < size);
}

// Checks the avatars once a frame and keeps the rows hidden until then. The filled count is read
// anew on each pass, so a Fill during the wait changes which rows are waited for.
engine::Routine DivisionRoomTable::WaitForAvatars(engine::Handle<DivisionPlayerUI> playerObject,
                                                  int division) {
    while (!rank_tables::AvatarsReady(leaderboardPlayers, filled_)) co_await engine::NextFrame{};
    ShowLoading(false);
    for (std::size_t i = 0; i < filled_ && i < leaderboardPlayers.size(); ++i) {
        if (leaderboardPlayers[i]) leaderboardPlayers[i]->SetActive(true);
    }
    PlaceSeparators(division);
    ++shownCount_;
    // Stays empty when the player has no row in the list.
    engine::Handle<engine::RectTransform> target;
    if (playerObject) target = dynamic_cast<engine::RectTransform*>(&playerObject->transform());
    co_await rank_tables::SnapTo(contentPanel, target);
}
