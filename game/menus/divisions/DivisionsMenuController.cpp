/*
 * Fills the divisions tab and answers whether divisions are enabled and unlocked. Showing the tab
 * runs Refresh, which clears the view and asks the downloader for the room. The reply reaches
 * OnGetDivisionDataSuccess, which shows either the reset notice or the division's name, countdown
 * and ranked rows. The countdown and the avatar wait are coroutines whose handles are kept, so a
 * new reply replaces them instead of adding to them.
 */
#include "game/menus/divisions/DivisionsMenuController.h"

#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/EditorFix.h"
#include "game/menus/divisions/AllDivisionsMenuController.h"
#include "game/menus/divisions/DivisionDataDownloader.h"
#include "game/menus/divisions/LeaderboardsMenuController.h"

bool DivisionsMenuController::DivisionsEnabled() {
    return FbRemoteConfig::divisionsGeoConfig.divisions_enabled;
}

bool DivisionsMenuController::DivisionsUnlocked() {
    const auto& profile = QEL::Firebase::Prefs::data;
    if (!profile) return false;
    // The + 1 brings both counts to the same base: with a start league of 5, a best championship
    // of 4 passes (5 >= 5) and 3 does not.
    return profile->maxChampionship + 1 >= FbRemoteConfig::divisionsGeoConfig.divisions_start_league;
}

engine::DateTime DivisionsMenuController::GetResetDate() { return DivisionDataDownloader::GetResetDate(); }

std::string DivisionCountdownText() {
    return "<sprite=7>" +
           EditorFix::ToDaysTimeString(DivisionDataDownloader::GetResetDate() - engine::DateTime::UtcNow());
}

namespace {
void Bind(engine::Handle<engine::Button>& button, engine::Handle<DivisionsMenuController> self,
          void (DivisionsMenuController::*action)()) {
    if (engine::Button* b = button.Get()) {
        // The listener looks the tab up through its handle at each click, so a click that finds no
        // tab does nothing.
        b->onClick.AddListener([self, action] {
            if (auto* tab = self.Get()) (tab->*action)();
        });
    }
}
void SetShown(engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void DivisionsMenuController::Awake() {
    engine::Handle<DivisionsMenuController> self(this);
    if (engine::Button* b = divisionsButton.Get()) {
        engine::Handle<LeaderboardsMenuController> window = menuController;
        // The click goes through the window, not straight to SetActive, because ShowDivisions also
        // hides the global ranks panel.
        b->onClick.AddListener([window] {
            if (auto* w = window.Get()) w->ShowDivisions();
        });
    }
    Bind(refreshDivisionsButton, self, &DivisionsMenuController::Refresh);
    Bind(viewAllDivisionsButton, self, &DivisionsMenuController::ShowAllDivisions);
    Bind(backButton, self, &DivisionsMenuController::HideAllDivisions);
}

void DivisionsMenuController::SetPanelShown(bool shown) { SetShown(panel, shown); }

void DivisionsMenuController::SetActive(bool state) {
    SetPanelShown(state);
    if (state) Refresh();
}

void DivisionsMenuController::Refresh() {
    // What the last showing left is hidden before the request, so old rows or the reset notice do
    // not stand beside the loading notice. This also leaves the overview of all divisions for the
    // league view.
    table.ShowLoading(true);
    table.DisableAllUsers();
    SetShown(divisionsReseting, false);
    SetShown(playersScrollView, false);
    SetShown(divisions, false);
    SetShown(league, true);
    DivisionDataDownloader* downloader = divisionDataDownloader.Get();
    if (!downloader) return;
    engine::Handle<DivisionsMenuController> self(this);
    downloader->GetData(
        [self](const DivisionReturnData& data) {
            if (auto* tab = self.Get()) tab->OnGetDivisionDataSuccess(data);
        },
        true);
}

void DivisionsMenuController::OnGetDivisionDataSuccess(const DivisionReturnData& data) {
    if (!data.error.empty()) return;
    // During a reset the notice takes the table's place, and the method ends before it touches the
    // countdown or the rows.
    if (data.isReseting) {
        table.ShowLoading(false);
        SetShown(playersScrollView, false);
        SetShown(divisionsReseting, true);
        return;
    }
    SetDivisionBaseData();
    SpawnLeaderboardUsers(data);
    SetShown(divisionsReseting, false);
    SetShown(playersScrollView, true);
}

void DivisionsMenuController::SetDivisionBaseData() {
    const auto& profile = QEL::Firebase::Prefs::data;
    const int division = profile ? profile->division : 0;
    if (const DivisionData* entry = divisionDataSO ? divisionDataSO->GetData(division) : nullptr) {
        if (engine::Image* icon = imageDivisionIcon.Get()) icon->SetSprite(std::string_view(entry->icon));
        if (QEL::Localization::TMProLocalizedLabel* label = textDivisionName.Get())
            label->Refresh(std::string_view(entry->translationId));
    }
    // DivisionEndTimer loops without end, so the old one is stopped first; otherwise each refresh
    // would leave one more loop writing the same text.
    StopCoroutine(timer_);
    timer_ = StartCoroutine(DivisionEndTimer());
    ++countdownStarts_;
}

void DivisionsMenuController::SpawnLeaderboardUsers(const DivisionReturnData& data) {
    // A reply without a room is an empty table.
    const std::vector<DivisionPlayer> players =
        data.divisionRoom ? DivisionRoomTable::Sorted(data.divisionRoom->playersInRoom)
                          : std::vector<DivisionPlayer>();
    const engine::Handle<DivisionPlayerUI> own = table.Fill(players, data.division, false);
    // A refill ends the wait of the one before.
    StopCoroutine(wait_);
    wait_ = StartCoroutine(table.WaitForAvatars(own, data.division));
}

// Rewrites the text every 10 seconds while the window is open. While it is closed the loop only
// checks once a second, so a reopened window gets a fresh time soon.
engine::Routine DivisionsMenuController::DivisionEndTimer() {
    while (true) {
        LeaderboardsMenuController* window = menuController.Get();
        if (window && window->IsActive()) {
            if (engine::Text* t = textTimeToReset.Get()) t->SetText(DivisionCountdownText());
            co_await engine::WaitForSecondsRealtime{10.0f};
        } else {
            co_await engine::WaitForSecondsRealtime{1.0f};
        }
    }
}

void DivisionsMenuController::ShowAllDivisions() {
    if (AllDivisionsMenuController* overview = allDivisionsMenuController.Get()) {
        LeaderboardsMenuController* window = menuController.Get();
        // The avatar is null when there is no window or its picture has not arrived yet.
        overview->RefreshAllDivisions(window ? window->playerAvatar : nullptr);
    }
    SetShown(divisions, true);
    SetShown(league, false);
}

// Swaps the views back without a new request, so the table stands as it was left.
void DivisionsMenuController::HideAllDivisions() {
    SetShown(divisions, false);
    SetShown(league, true);
}
