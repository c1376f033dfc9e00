/*
 * Adds the crate of a place to a ranked row. UpdatePlayer looks up the rewards for the division
 * and rank, turns the first crate among them into a sprite tag and a content crate, and leaves the
 * rest of the row to FillRow. The content crate is kept in lootboxData, which decides whether the
 * button reacts and what its popup shows.
 */
#include "game/menus/divisions/DivisionPlayerUI.h"

#include <algorithm>

#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"
#include "game/menus/framework/UiManager.h"

std::string DivisionCrateName(std::string_view rewardType) {
    if (rewardType == "platinum_crate") return "Platinum";
    if (rewardType == "gold_crate") return "Gold";
    if (rewardType == "silver_crate") return "Silver";
    return {};
}

bool IsPlainRewardType(std::string_view rewardType) {
    return !rewardType.empty() && std::all_of(rewardType.begin(), rewardType.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

void DivisionPlayerUI::Awake() {
    if (engine::Button* button = lootboxButton.Get()) {
        // Listeners already on the button are dropped, so a click runs only the one added here.
        button->onClick.RemoveAllListeners();
        engine::Handle<DivisionPlayerUI> self(this);
        button->onClick.AddListener([self] {
            if (auto* row = self.Get()) row->OnClickLootboxButton();
        });
    }
}

bool DivisionPlayerUI::UpdatePlayer(const DivisionPlayer& divisionPlayer, int rank, int division) {
    const auto& content = Content::data;
    const DivisionsData* divisions = content ? content->divisionsData.get() : nullptr;
    const std::vector<Reward>* rewards = divisions ? divisions->GetRewards(division, rank) : nullptr;
    // A place without rewards keeps what its cell showed.
    if (rewards) {
        const auto crate = std::find_if(rewards->begin(), rewards->end(), [](const Reward& r) {
            return r.reward_type.find("crate") != std::string::npos;
        });
        // Rows are reused, so the crate of the place shown before must not survive when this one
        // pays none.
        lootboxData.reset();
        std::string tag;
        if (crate != rewards->end()) {
            // A character such as '>' would end the tag early, so other types show no icon.
            if (IsPlainRewardType(crate->reward_type)) tag = "<sprite name=" + crate->reward_type + ">";
            const std::string name = DivisionCrateName(crate->reward_type);
            const LootboxesData* crates = content->lootboxes.get();
            if (crates && !name.empty()) {
                for (const LootboxData& box : crates->lootboxes) {
                    // Name and tier must both match: "gold_crate" with lootbox_league 3 finds the
                    // box "Gold" of tier 3. A type such as "bronze_crate" still gets its tag but
                    // no box, which leaves the button disabled.
                    if (box.box_name == name && box.box_tier == crate->lootbox_league) {
                        lootboxData = box;
                        break;
                    }
                }
            }
        }
        if (engine::Text* t = textLootbox.Get()) t->SetText(tag);
        if (engine::Button* button = lootboxButton.Get()) button->SetInteractable(lootboxData.has_value());
    }
    return FillRow(divisionPlayer, rank, "<sprite=2>", "");
}

void DivisionPlayerUI::OnClickLootboxButton() {
    if (lootboxData) UiManager::ShowLootboxPopup(*lootboxData);
}
