/*
 * Runs the menu entry to the divisions, which is hidden, locked or open. Start hides it when
 * divisions are disabled; otherwise it connects the click and the client events, and each of those
 * events leads to RefreshButton. The lock state is not stored but asked from
 * DivisionsMenuController at each refresh and click.
 */
#include "game/menus/divisions/DivisionsButton.h"

#include "engine/core/GameObject.h"
#include "engine/format/NumberFormat.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/divisions/DivisionsMenuController.h"
#include "game/menus/divisions/LeaderboardsMenuController.h"

void DivisionsButton::Awake() {
    if (engine::GameObject* t = tooltip.Get()) t->SetActive(false);
}

void DivisionsButton::Start() {
    const bool enabled = DivisionsMenuController::DivisionsEnabled();
    if (engine::GameObject* g = group.Get()) g->SetActive(enabled);
    // A disabled entry subscribes to nothing, so later events do not bring it back.
    if (!enabled) return;
    engine::Handle<DivisionsButton> self(this);
    if (engine::Button* b = button.Get()) {
        b->onClick.AddListener([self] {
            if (auto* entry = self.Get()) entry->OnButtonClick();
        });
    }
    // Won and lost matches share this callback. The reward itself is not used; the event only
    // prompts a new look at the lock, which a match may have changed.
    auto refresh = [self](const MatchReward& reward) {
        if (auto* entry = self.Get()) entry->OnAddLootboxAfterMatchSuccess(reward);
    };
    finished_ = FbClientActions::OnFinishMatchSuccess.Subscribe(refresh);
    lost_ = FbClientActions::OnLostMatchSuccess.Subscribe(refresh);
    downloaded_ = FbClientActions::OnDownloadUserData.Subscribe([self](std::shared_ptr<PrefsData> data) {
        if (auto* entry = self.Get()) entry->OnDownloadUserData(data);
    });
    if (QEL::Localization::TMProLocalizedLabel* text = tooltipText.Get())
        text->RefreshParams(
            {engine::NumberFormat::ToString(FbRemoteConfig::divisionsGeoConfig.divisions_start_league)});
    // The events report later changes only, so the first state has to be set here.
    RefreshButton();
}

// The events outlive this button, so its subscriptions are dropped with it.
void DivisionsButton::OnDestroy() {
    finished_.Reset();
    lost_.Reset();
    downloaded_.Reset();
}

void DivisionsButton::RefreshButton() {
    const bool open = DivisionsMenuController::DivisionsUnlocked();
    if (engine::GameObject* u = unlocked.Get()) u->SetActive(open);
    if (engine::Image* padlock = imageLocked.Get()) padlock->gameObject().SetActive(!open);
}

void DivisionsButton::OnButtonClick() {
    // Asked again at the click, so the action follows the current state even if no event has
    // refreshed the icons.
    if (DivisionsMenuController::DivisionsUnlocked()) {
        LeaderboardsMenuController::ShowDivisionsMenu().Raise();
        return;
    }
    // Hidden and shown again, the tooltip plays its appearance once more.
    if (engine::GameObject* t = tooltip.Get()) {
        t->SetActive(false);
        t->SetActive(true);
    }
}

void DivisionsButton::OnDownloadUserData(const std::shared_ptr<PrefsData>&) { RefreshButton(); }

void DivisionsButton::OnAddLootboxAfterMatchSuccess(const MatchReward&) { RefreshButton(); }
