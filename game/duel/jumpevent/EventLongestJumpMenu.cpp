/*
 * Fills and drives the menu of one jump difficulty. Show fills the widgets and then shows the
 * screen; a screen shown in another way is filled by OnShown from the id the controller stores.
 * Events from the store, the currency and the adverts lead back to RefreshButtons, which works out
 * the attempt texts and buttons afresh. Entering asks the backend first, and only its success
 * callback takes an attempt from the local profile and starts the ride.
 */
#include "game/duel/jumpevent/EventLongestJumpMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/FbFunctions.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/IapData.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/TextIds.h"
#include "game/duel/jumpevent/EventJumpQteController.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/JumpCrateReward.h"
#include "game/duel/jumpevent/JumpEventPersonalBest.h"
#include "game/duel/jumpevent/JumpEventReward.h"
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/garage/StatBar.h"
#include "game/menus/shop/IapManager.h"
#include "game/ride/materials/BikeMaterialsController.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/analytics/Events.h"

using QEL::Firebase::Prefs;

namespace {

constexpr const char* kLog = "[EventLongestJumpMenu] ";

void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

}  // namespace

int EventLongestJumpMenu::TotalAttempts() {
    // Without a profile the total is 0, so RefreshButtons offers the packs and ButtonClickEnter
    // does nothing.
    const auto& profile = Prefs::data;
    return profile ? profile->jumpEventFreeAttempts + profile->jumpEventBoughtAttempts : 0;
}

void EventLongestJumpMenu::Awake() {
    // The callbacks hold a handle instead of the raw pointer: one that arrives after the menu is
    // destroyed gets null and does nothing.
    engine::Handle<EventLongestJumpMenu> self(this);
    auto refresh = [self] {
        if (auto* menu = self.Get()) menu->RefreshButtons();
    };
    subscriptions_ += IapManager::OnIapsInitialized().Subscribe(*this, refresh);
    subscriptions_ +=
        FbClientActions::OnUpdateCurrencySuccess.Subscribe(*this, [refresh](const Currency&) { refresh(); });
    subscriptions_ += FbClientActions::OnWatchJumpEventAdSuccess.Subscribe(
        *this, [refresh](const JumpEventWatchAdReturnData&) { refresh(); });
    if (MenuBase* screen = menuBase.Get()) {
        screen->actionOnShow.AddListener(*this, [self] {
            if (auto* menu = self.Get()) menu->OnShown();
        });
        screen->actionOnClose.AddListener(*this, [self] {
            if (auto* menu = self.Get()) menu->OnClosed();
        });
    }
    // Sets texts and buttons from what is known now; the events subscribed above only correct them
    // later.
    RefreshButtons();
}

void EventLongestJumpMenu::OnDestroy() { subscriptions_.Clear(); }

void EventLongestJumpMenu::Show(const LongestJumpDifficulty& difficulty, int difficultyId) {
    Fill(difficulty, difficultyId);
    // Raised only for the length of the call. OnShown, when run from within Show, sees it and does
    // not fill the menu a second time from the controller's stored id, which may be another
    // difficulty.
    showing_ = true;
    if (MenuBase* screen = menuBase.Get()) screen->Show();
    showing_ = false;
}

void EventLongestJumpMenu::Fill(const LongestJumpDifficulty& difficulty, int difficultyId) {
    // Kept as a copy because OnEnterSuccess needs the difficulty's name later, when the caller's
    // reference may no longer be valid.
    shownDifficulty_ = difficulty;
    RefreshButtons();
    if (auto* label = difficultyText.Get()) label->Refresh(DifficultyTextId(difficulty.difficulty));
    // The last box of the list counts as the top reward. With no boxes the widget keeps what it
    // showed before.
    if (JumpEventReward* top = topReward.Get(); top && !difficulty.boxes.empty())
        top->Refresh(difficulty.boxes.back());
    // Must come before the marks: it brings crateRewards to the right length and sets isCollected
    // on the labels, and the marks are then respawned with that list.
    RefreshCrateLabels(difficulty, difficultyId);
    if (JumpEventRewardsMarks* marks = marksController.Get()) marks->RespawnMarks(crateRewards);
    if (JumpEventPersonalBest* best = personalBestLineController.Get())
        best->SetPersonalBestLine(difficultyId);
}

void EventLongestJumpMenu::RefreshCrateLabels(const LongestJumpDifficulty& difficulty, int difficultyId) {
    // Labels are pooled. With 3 labels made so far, a difficulty of 5 boxes adds 2; a later one of
    // 2 boxes reuses the first two and hides the other three.
    const std::size_t count = difficulty.boxes.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= crateRewards.size()) {
            if (!crateRewardTemplate) {
                engine::Debug::LogError(std::string(kLog) +
                                        "no crate label template: the crates have no labels");
                break;
            }
            engine::RectTransform* content = crateRewardsContent.Get();
            engine::GameObject& copy = content ? engine::ui::InstantiateRect(*crateRewardTemplate, *content)
                                               : engine::Instantiate(*crateRewardTemplate);
            crateRewards.emplace_back(copy.GetComponent<JumpCrateReward>());
            // The entry is checked after it is added. A copy without the component is destroyed
            // and its empty handle removed, so that index i keeps meaning the same crate in boxes
            // and crateRewards.
            if (!crateRewards.back()) {
                engine::Debug::LogError(std::string(kLog) + "the crate label template has no crate label");
                engine::Destroy(&copy);
                crateRewards.pop_back();
                break;
            }
        }
        if (JumpCrateReward* label = crateRewards[i].Get())
            label->Refresh(difficulty.boxes[i], difficulty, difficultyId, static_cast<int>(i));
    }
    // Runs even after a break above, so labels left over from a longer difficulty are hidden in
    // that case too.
    for (std::size_t i = 0; i < crateRewards.size(); ++i)
        if (JumpCrateReward* label = crateRewards[i].Get()) label->SetShown(i < count);
}

void EventLongestJumpMenu::OnShown() {
    if (!showing_) {
        // The stored id is checked against the current list, since it may be negative or past the
        // end. If it does not fit, the menu keeps its earlier content and only a warning is
        // logged.
        const int id = EventLongestJumpController::currentDifficultyId;
        const auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
        if (id >= 0 && static_cast<std::size_t>(id) < difficulties.size())
            Fill(difficulties[static_cast<std::size_t>(id)], id);
        else
            engine::Debug::LogWarning(std::string(kLog) + "no difficulty " + std::to_string(id) + " to show");
    }
    // The preset is applied while the menu is open and stays in force until OnClosed recalculates
    // the player's parameters. Without a preset the bars are left alone, but the bike still gets
    // the event's textures.
    if (eventPreset) {
        eventPreset->ApplyPreset();
        for (const auto& bar : statBars)
            if (StatBar* live = bar.Get()) live->ManualRefresh(*eventPreset);
    }
    if (BikeMaterialsController* materials = bikeMaterialsController.Get()) materials->SetJumpEventTexture();
}

// Undoes both halves of OnShown: the parameters are calculated again in place of the preset's, and
// the materials get their usual textures. A new change made in OnShown needs its counterpart here.
void EventLongestJumpMenu::OnClosed() {
    PlayerParameters::CalculatePlayerParameters();
    if (BikeMaterialsController* materials = bikeMaterialsController.Get())
        materials->SetTexturesOnMaterials();
}

void EventLongestJumpMenu::RefreshButtons() {
    if (auto* label = buyOneAttemptText.Get())
        label->Refresh(TextId("iap_attempts_1_title"), {IapManager::GetIapPrice(oneAttemptIapId)});
    if (auto* label = buyFewAttemptsText.Get()) {
        const auto catalogue = Content::iapsData();
        // A missing catalogue or an unknown product gives a null pack, and the label then shows 0
        // attempts beside the price.
        const Iap* pack = catalogue ? catalogue->GetIap(fiveAttemptsIapId) : nullptr;
        label->Refresh(TextId("iap_attempts_5_title"),
                       {engine::NumberFormat::ToString(pack ? pack->items : 0),
                        IapManager::GetIapPrice(fiveAttemptsIapId)});
    }
    const int total = TotalAttempts();
    if (total > 0) {
        if (auto* label = freeAttemptText.Get()) {
            const int bought = Prefs::data ? Prefs::data->jumpEventBoughtAttempts : 0;
            // The count alone decides except at exactly one. 2 free and 1 bought give the multiple
            // text with 3; 0 free and 1 bought give the single text with 1; 1 free and 0 bought
            // give the free text, which takes no number.
            if (total != 1)
                label->Refresh(TextId("amount_remaining_multiple"), {engine::NumberFormat::ToString(total)});
            else if (bought == 1)
                label->Refresh(TextId("amount_remaining_single"), {engine::NumberFormat::ToString(total)});
            else
                label->Refresh(TextId("amount_remaining_free"));
        }
    }
    // Entering and buying exclude each other: the packs appear only once the total is down to 0.
    SetShown(buttonEnterEvent, total > 0);
    SetShown(buttonBuyOne, total == 0);
    SetShown(buttonBuyFew, total == 0);
    // Takes back the lock that ButtonClickEnter sets. Both outcomes of the request end in this
    // method, so the button does not stay locked.
    if (engine::Button* enter = buttonEnterEvent.Get()) enter->SetInteractable(true);
}

void EventLongestJumpMenu::ButtonClickEnter() {
    if (TotalAttempts() <= 0) return;
    // Locked until the next RefreshButtons, so that a repeated press in the meantime does not send
    // another request.
    if (engine::Button* enter = buttonEnterEvent.Get()) enter->SetInteractable(false);
    engine::Handle<EventLongestJumpMenu> self(this);
    QEL::Firebase::Core::FbFunctions::EnterJumpEvent(
        [self] {
            if (auto* menu = self.Get()) menu->OnEnterSuccess();
        },
        [self](const std::string&) {
            // Refused or failed: nothing is spent; the button works again.
            if (auto* menu = self.Get()) menu->RefreshButtons();
        });
}

void EventLongestJumpMenu::OnEnterSuccess() {
    // Mirrors the spending in the local profile, free attempts first. With 1 free and 2 bought,
    // this entry leaves 0 and 2 with freeJumpUsed true; the next leaves 0 and 1 with it false. The
    // flag must change together with the counter, as it records which kind this ride used.
    if (auto& profile = Prefs::data) {
        if (profile->jumpEventFreeAttempts > 0) {
            EventJumpQteController::freeJumpUsed = true;
            profile->jumpEventFreeAttempts -= 1;
        } else if (profile->jumpEventBoughtAttempts > 0) {
            EventJumpQteController::freeJumpUsed = false;
            profile->jumpEventBoughtAttempts -= 1;
        }
    }
    AnalyticsManager::LogEvent("longest_jump_start_" + shownDifficulty_.difficulty, LogTo::All);
    if (EventLongestJumpController* controller = mainController.Get())
        controller->StartGameplay();
    else
        engine::Debug::LogError(std::string(kLog) + "no event controller: the event scene does not load");
    // Has to follow the decrement: going from 2 attempts to 1 changes the text, and going from 1
    // to 0 replaces Enter with the two packs.
    RefreshButtons();
}

// Only starts the purchase. The menu itself changes when one of the events subscribed in Awake
// calls RefreshButtons.
void EventLongestJumpMenu::ButtonClickBuyOne() { IapManager::OnPurchaseClicked(oneAttemptIapId); }

void EventLongestJumpMenu::ButtonClickBuyFew() { IapManager::OnPurchaseClicked(fiveAttemptsIapId); }

void EventLongestJumpMenu::ButtonClickShowEventBike() {
    if (eventPreset) UiManager::ShowBikeStatsPopup(*eventPreset);
}
