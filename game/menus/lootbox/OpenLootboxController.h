#pragma once

#include <functional>

#include "game/core/data/Records.h"
#include "game/menus/framework/MenuBase.h"

// The crate reveal. For now it only holds the crate being revealed and gives the caller its
// close action back when the player closes the reveal; the card-by-card reveal comes with
// the lootbox screens.
class OpenLootboxController : public MenuBase {
public:
    // The reveal of the loaded scene, or none.
    static OpenLootboxController* instance();

    // The crate shown and whether the division bonus line is to be shown.
    LootboxReward reward;
    bool showDivisionBonus = false;

    // Opens the reveal of `reward`; `actionOnHide` runs once, when the reveal closes.
    void Show(const LootboxReward& reward, std::function<void()> actionOnHide, bool showDivisionBonus);
    using MenuBase::Show;
    void Hide(bool invokeAction) override;
    using MenuBase::Hide;

    void Awake() override;

private:
    std::function<void()> actionOnHide_;
};
