#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/format/DateTime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/BackendRecords.h"
#include "game/menus/divisions/DivisionRoomTable.h"
#include "game/services/localization/LocalizedLabels.h"

class AllDivisionsMenuController;
class DivisionDataDownloader;
class LeaderboardsMenuController;

// The divisions tab of the leaderboard window: the player's room as a ranked table with its
// zone separators and the countdown to the weekly reset, and the overview of all divisions.
// Its two static tests are the division gate every division call asks first.
class DivisionsMenuController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    std::shared_ptr<DivisionsDataSO> divisionDataSO;
    engine::Handle<engine::Button> divisionsButton;
    engine::Handle<engine::Button> refreshDivisionsButton;
    engine::Handle<engine::Button> viewAllDivisionsButton;
    engine::Handle<engine::Button> backButton;
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::GameObject> divisions;
    engine::Handle<engine::GameObject> league;
    engine::Handle<engine::GameObject> divisionsReseting;
    engine::Handle<engine::GameObject> playersScrollView;
    engine::Handle<engine::Text> textTimeToReset;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> textDivisionName;
    engine::Handle<engine::Image> imageDivisionIcon;
    engine::Handle<LeaderboardsMenuController> menuController;
    engine::Handle<AllDivisionsMenuController> allDivisionsMenuController;
    engine::Handle<DivisionDataDownloader> divisionDataDownloader;
    // The rows, the separators, the row container and the loading notice.
    DivisionRoomTable table;

    // The remote switch of the divisions.
    static bool DivisionsEnabled();
    // The player's best championship has reached the league the divisions start at.
    // False while no profile is installed.
    static bool DivisionsUnlocked();
    static engine::DateTime GetResetDate();

    void Awake() override;
    // Shows or hides the tab; showing refreshes it.
    void SetActive(bool state);
    void SetPanelShown(bool shown);
    void Refresh();
    void ShowAllDivisions();
    void HideAllDivisions();
    void OnGetDivisionDataSuccess(const DivisionReturnData& data);
    void SetDivisionBaseData();
    void SpawnLeaderboardUsers(const DivisionReturnData& data);
    void DisableAllUsers() { table.DisableAllUsers(); }
    engine::Routine DivisionEndTimer();

    // The countdown routines started so far (one runs at a time).
    int countdownStarts() const { return countdownStarts_; }

private:
    engine::RoutineHandle timer_;
    engine::RoutineHandle wait_;
    int countdownStarts_ = 0;
};

// The countdown's text: "<sprite=7>" and the time to the weekly reset.
std::string DivisionCountdownText();
