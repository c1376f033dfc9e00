#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/data/Records.h"
#include "game/menus/divisions/RankRowUI.h"
#include "game/services/localization/LocalizedLabels.h"

class LeaderboardsMenuController;

// One rider of the global list.
class GlobalRankPlayerUI : public RankRowUI {
public:
    // Fills the row for the 0-based `rank`; an empty name reads "no name". True for the own row.
    bool UpdatePlayer(const DivisionPlayer& divisionPlayer, int rank);
};

// The global ranks tab: the top of the list, a divider telling how many places are skipped,
// and the places around the player. The list is asked for only while the trigger is set:
// at launch, after each duel result and after each sign-in.
class GlobalRanksMenuController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::Button> globalRanksButton;
    engine::Handle<engine::GameObject> panel;
    std::optional<engine::Prefab> leaderboardUserPrefab;
    engine::Handle<engine::Transform> divider;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> dividerPositions;
    engine::Handle<engine::RectTransform> contentPanel;
    engine::Handle<engine::GameObject> downladingDataText;
    engine::Handle<LeaderboardsMenuController> menuController;
    std::vector<engine::Handle<GlobalRankPlayerUI>> leaderboardPlayers;

    // True for the run's first request; set again after every duel result and sign-in.
    static bool canRefreshTrigger;
    // Lets the list be asked for again on the tab's next showing. Main thread.
    static void ResetRefreshTrigger();
    bool CanRefresh() const { return canRefreshTrigger; }

    void Awake() override;
    void SetActive(bool state);
    void SetPanelShown(bool shown);
    void Refresh();
    void DisableAllUsers();
    void OnGetGlobalRanksSuccess(const LeaderboardUsers& list);
    void OnGetGlobalRanksFail(const std::string& error);
    void SpawnLeaderboardUsers(const LeaderboardUsers& list);
    engine::Routine WaitForAvatars(engine::Handle<GlobalRankPlayerUI> playerObject, bool enableDivider,
                                   int dividerIndex);

    // The divider's count: ceil(soft) as a whole number; NaN and negatives 0, too large ones
    // the largest count.
    static std::int64_t SkippedPlaces(float soft);
    // Rows filled by the last list, and how many lists have been shown so far.
    std::size_t filled() const { return filled_; }
    int shownCount() const { return shownCount_; }

private:
    void ShowLoading(bool shown);
    std::size_t filled_ = 0;
    int shownCount_ = 0;
    engine::RoutineHandle wait_;
};
