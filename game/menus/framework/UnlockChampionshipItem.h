#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/menus/framework/UnlockAnimationBase.h"

class ChampionshipItem;

// The unlock animation of a championship row: it plays once the row's championship is
// reached (never for championship 0, the first), keyed by the championship id.
class UnlockChampionshipItem : public UnlockAnimationBase {
public:
    // ---- set in the scene recipe
    engine::Handle<ChampionshipItem> championshipItem;

protected:
    void OnShowed() override {}
    bool ShowAnimationCondition() override;
    bool UnlockCondition() override;
    std::string PrefsKeyModifier() const override;
};
