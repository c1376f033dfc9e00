#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "game/core/data/LootboxData.h"
#include "game/menus/divisions/RankRowUI.h"

// One player of a division room: the ranked row plus the crate that the place earns.
class DivisionPlayerUI : public RankRowUI {
public:
    engine::Handle<engine::Text> textLootbox;
    engine::Handle<engine::Image> lootboxIcon;  // not used by the code
    engine::Handle<engine::Button> lootboxButton;
    // The content crate the place pays; none when it pays none.
    std::optional<LootboxData> lootboxData;

    void Awake() override;
    // Fills the row for the 0-based `rank`; its crate is the one `division`'s bracket pays
    // (the room's own division: last week's for last week's table). True for the own row.
    bool UpdatePlayer(const DivisionPlayer& divisionPlayer, int rank, int division);
    void OnClickLootboxButton();
};

// The content crate name a crate reward names: "Platinum", "Gold", "Silver", else empty.
std::string DivisionCrateName(std::string_view rewardType);
// A reward type that can stand in a sprite tag: lower-case letters, digits and '_'.
bool IsPlainRewardType(std::string_view rewardType);
