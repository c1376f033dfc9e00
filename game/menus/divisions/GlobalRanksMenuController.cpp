/*
 * Requests the global list and lays it out as rows with a divider at the gap. Showing the tab runs
 * Refresh, which asks for the list only while the shared static trigger is set. A reply goes to
 * SpawnLeaderboardUsers, which fills hidden rows from a pool that grows as needed. WaitForAvatars
 * then reveals them together, places the divider and scrolls to the player's own row.
 */
#include "game/menus/divisions/GlobalRanksMenuController.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/FbFunctions.h"
#include "game/menus/divisions/LeaderboardsMenuController.h"
#include "game/menus/divisions/RankTables.h"

bool GlobalRanksMenuController::canRefreshTrigger = true;

namespace {
[[maybe_unused]] const bool resetRegistered =
    engine::RegisterStaticReset([] { GlobalRanksMenuController::canRefreshTrigger = true; });
// Places counted stay far below what the counter holds.
constexpr std::int64_t kMostPlaces = std::numeric_limits<std::int32_t>::max();
}  // namespace

bool GlobalRankPlayerUI::UpdatePlayer(const DivisionPlayer& divisionPlayer, int rank) {
    return FillRow(divisionPlayer, rank, "<sprite=3>", "no name");
}

void GlobalRanksMenuController::ResetRefreshTrigger() { canRefreshTrigger = true; }

std::int64_t GlobalRanksMenuController::SkippedPlaces(float soft) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(soft > 0.0f)) return 0;
    const double up = std::ceil(static_cast<double>(soft));
    // The limit is tested while the value is still a double, because converting one that does not
    // fit the integer is undefined; infinity ends here too. For example, 2.1 rounds up to 3.
    return up >= static_cast<double>(kMostPlaces) ? kMostPlaces : static_cast<std::int64_t>(up);
}

void GlobalRanksMenuController::Awake() {
    if (engine::Button* b = globalRanksButton.Get()) {
        engine::Handle<LeaderboardsMenuController> window = menuController;
        b->onClick.AddListener([window] {
            if (auto* w = window.Get()) w->ShowGlobalRanks();
        });
    }
}

void GlobalRanksMenuController::SetPanelShown(bool shown) {
    if (engine::GameObject* p = panel.Get()) p->SetActive(shown);
}

void GlobalRanksMenuController::SetActive(bool state) {
    SetPanelShown(state);
    if (state) Refresh();
}

void GlobalRanksMenuController::ShowLoading(bool shown) {
    if (engine::GameObject* notice = downladingDataText.Get()) notice->SetActive(shown);
}

void GlobalRanksMenuController::DisableAllUsers() {
    for (auto& row : leaderboardPlayers) {
        if (row) row->SetActive(false);
    }
}

void GlobalRanksMenuController::Refresh() {
    if (!canRefreshTrigger) return;
    // Cleared before the request goes out, so showing the tab again while the answer is pending
    // does not ask twice. With the trigger clear, the rows already there stay as they are.
    canRefreshTrigger = false;
    DisableAllUsers();
    ShowLoading(true);
    if (engine::Transform* d = divider.Get()) d->gameObject().SetActive(false);
    engine::Handle<GlobalRanksMenuController> self(this);
    QEL::Firebase::Core::FbFunctions::GetGlobalRanks(
        [self](const LeaderboardUsers& list) {
            if (auto* tab = self.Get()) tab->OnGetGlobalRanksSuccess(list);
        },
        [self](const std::string& error) {
            if (auto* tab = self.Get()) tab->OnGetGlobalRanksFail(error);
        });
}

void GlobalRanksMenuController::OnGetGlobalRanksSuccess(const LeaderboardUsers& list) {
    SpawnLeaderboardUsers(list);
}

void GlobalRanksMenuController::OnGetGlobalRanksFail(const std::string&) { ShowLoading(false); }

void GlobalRanksMenuController::SpawnLeaderboardUsers(const LeaderboardUsers& list) {
    DisableAllUsers();
    // The counter r is the 0-based place in the whole list and k the next row of the pool. They
    // part at a gap, which moves r by the places skipped but uses no row.
    std::int64_t r = 0;
    std::size_t k = 0;
    bool dividerShown = false;
    int dividerIndex = 0;
    engine::Handle<GlobalRankPlayerUI> own;
    const std::size_t count = std::min(list.users.size(), rank_tables::kMaxRows);
    for (std::size_t i = 0; i < count; ++i) {
        const DivisionPlayer& entry = list.users[i];
        // An entry with the id "empty" marks the gap and carries the number of skipped places in
        // its score. After three riders, a score of 96.2 skips 97 places: r goes from 3 to 100,
        // and the next rider is shown as 101.
        if (entry.id == "empty") {
            const std::int64_t skipped = SkippedPlaces(entry.soft);
            if (QEL::Localization::TMProLocalizedLabel* label = dividerPositions.Get())
                label->RefreshParams({engine::NumberFormat::ToString(skipped)});
            r = std::min(r + skipped, kMostPlaces);
            dividerIndex = static_cast<int>(i) + 1;
            dividerShown = true;
            continue;
        }
        if (leaderboardPlayers.size() <= k) {
            // Without a template or a container no row can be made, so the list ends here and the
            // rows filled so far are still shown.
            if (!leaderboardUserPrefab || !contentPanel) break;
            engine::Prefab held = *leaderboardUserPrefab;
            // Only this copy of the template is switched off, so the new row stays hidden until
            // WaitForAvatars shows it.
            held.active = false;
            engine::GameObject& copy = engine::ui::InstantiateRect(held, *contentPanel.Get());
            leaderboardPlayers.emplace_back(copy.GetComponent<GlobalRankPlayerUI>());
        }
        if (GlobalRankPlayerUI* row = leaderboardPlayers[k].Get()) {
            if (row->UpdatePlayer(entry, static_cast<int>(r))) own = leaderboardPlayers[k];
        }
        // Both counters move on even if the row object is gone, so the riders after it keep their
        // right places.
        r = std::min(r + 1, kMostPlaces);
        ++k;
    }
    // Tells WaitForAvatars how many pooled rows belong to this list; those beyond it stay hidden.
    filled_ = k;
    // A wait left from an earlier list would go on with that list's own row and divider position,
    // so it is stopped first.
    StopCoroutine(wait_);
    wait_ = StartCoroutine(WaitForAvatars(own, dividerShown, dividerIndex));
}

// Checks once a frame until the filled rows have settled their avatars, so the list appears in one
// go and not row by row.
engine::Routine GlobalRanksMenuController::WaitForAvatars(engine::Handle<GlobalRankPlayerUI> playerObject,
                                                          bool enableDivider, int dividerIndex) {
    while (!rank_tables::AvatarsReady(leaderboardPlayers, filled_)) co_await engine::NextFrame{};
    ShowLoading(false);
    for (std::size_t i = 0; i < filled_ && i < leaderboardPlayers.size(); ++i) {
        if (leaderboardPlayers[i]) leaderboardPlayers[i]->SetActive(true);
    }
    if (engine::Transform* d = divider.Get()) {
        // The container's first child is the hidden row template, so index i + 1 stands right
        // after the rows of the i entries before the gap.
        if (enableDivider) d->SetSiblingIndex(dividerIndex);
        d->gameObject().SetActive(enableDivider);
    }
    ++shownCount_;
    engine::Handle<engine::RectTransform> target;
    // The target stays null if the player is not in the list, and SnapTo then leaves the scroll
    // position alone.
    if (playerObject) target = dynamic_cast<engine::RectTransform*>(&playerObject->transform());
    co_await rank_tables::SnapTo(contentPanel, target);
}
