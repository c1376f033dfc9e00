#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/Records.h"
#include "game/services/localization/LocalizedLabels.h"

// The main menu's entry to the divisions: shown only while divisions are enabled, a padlock
// while they are locked (a tap replays the tooltip that tells from which league), else it
// opens the leaderboard window.
class DivisionsButton : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> group;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> imageLocked;
    engine::Handle<engine::GameObject> unlocked;
    engine::Handle<engine::GameObject> tooltip;
    engine::Handle<QEL::Localization::TMProLocalizedLabel> tooltipText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RefreshButton();
    void OnButtonClick();
    void OnDownloadUserData(const std::shared_ptr<PrefsData>& data);
    void OnAddLootboxAfterMatchSuccess(const MatchReward& reward);

private:
    engine::Subscription finished_;
    engine::Subscription lost_;
    engine::Subscription downloaded_;
};
