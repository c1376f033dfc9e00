#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/config/JumpAssets.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/services/localization/LocalizedLabels.h"

class BikeMaterialsController;
class EventLongestJumpController;
class JumpCrateReward;
class JumpEventPersonalBest;
class JumpEventReward;
class JumpEventRewardsMarks;
class MenuBase;
class StatBar;

// The jump event's menu of one difficulty, over the background road: the crates still to
// win with their labels and marks, the top reward, the personal best, the event's fixed
// bike and the attempt buttons: Enter while attempts remain, else the two packs of
// attempts to buy. Enter spends an attempt through the backend (the local profile takes
// the free attempt first) and loads the event's scene; a refused entry spends nothing.
//
// While the menu shows, the event bike's statistics replace the player's and the menu
// bike wears the event's textures; closing it gives the player's own bike back.
class EventLongestJumpMenu : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    std::shared_ptr<const PartsPresetSO> eventPreset;
    // One crate label (a JumpCrateReward on its root).
    std::optional<engine::Prefab> crateRewardTemplate;
    engine::Handle<MenuBase> menuBase;
    engine::Handle<EventLongestJumpController> mainController;
    engine::Handle<JumpEventRewardsMarks> marksController;
    engine::Handle<BikeMaterialsController> bikeMaterialsController;
    engine::Handle<JumpEventReward> topReward;
    engine::Handle<JumpEventPersonalBest> personalBestLineController;
    std::vector<engine::Handle<StatBar>> statBars;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> difficultyText;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> freeAttemptText;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> buyOneAttemptText;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> buyFewAttemptsText;
    engine::Handle<engine::Button> buttonEnterEvent;
    engine::Handle<engine::Button> buttonBuyOne;
    engine::Handle<engine::Button> buttonBuyFew;
    engine::Handle<engine::Button> buttonShowEventbike;
    engine::Handle<engine::RectTransform> crateRewardsContent;
    // The store's products of the attempt packs.
    std::string oneAttemptIapId = "com.kordavin.jumps1";
    std::string fiveAttemptsIapId = "com.kordavin.jumps5";

    // ---- state: the labels made so far, reused from one difficulty to the next.
    std::vector<engine::Handle<JumpCrateReward>> crateRewards;

    void Awake() override;
    void OnDestroy() override;

    // Fills the menu for the difficulty `difficultyId` of the list and shows it. A screen shown
    // by other means (the event controller's way back from a ride) fills itself for the
    // difficulty the controller has stored.
    void Show(const LongestJumpDifficulty& difficulty, int difficultyId);
    void ButtonClickEnter();
    void ButtonClickBuyOne();
    void ButtonClickBuyFew();
    void ButtonClickShowEventBike();
    // The attempts text, the pack prices and which buttons show.
    void RefreshButtons();

    // The attempts the profile holds, free and bought (0 without a profile).
    static int TotalAttempts();

private:
    void OnShown();
    void OnClosed();
    void OnEnterSuccess();
    void Fill(const LongestJumpDifficulty& difficulty, int difficultyId);
    void RefreshCrateLabels(const LongestJumpDifficulty& difficulty, int difficultyId);

    LongestJumpDifficulty shownDifficulty_;
    bool showing_ = false;
    engine::SubscriptionBag subscriptions_;
};
