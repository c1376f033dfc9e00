/*
 * Fills a reward panel from one crate's data: its picture, then a count for each rarity slot.
 */
#include "game/duel/jumpevent/JumpEventReward.h"

#include "engine/format/NumberFormat.h"
#include "game/duel/jumpevent/JumpEventMenuUi.h"

void JumpEventReward::Refresh(const LootboxData& lootboxData) {
    ShowCratePicture(boxIcon.Get(), boxSpritesSO.get(), lootboxData.box_name);
    const auto& counts = lootboxData.cards_guaranteed;
    for (std::size_t k = cardsGuaranteedObjects.size(); k-- > 0;) {
        // A crate listing fewer rarities than there are slots has none of the missing ones.
        const int count = k + 1 < counts.size() ? counts[k + 1] : 0;
        // With counts {5, 2, 0}, slot 0 shows x2, slot 1 is hidden, and slot 2 has no entry,
        // counts as 0 and is hidden too.
        if (engine::GameObject* slot = cardsGuaranteedObjects[k].Get()) slot->SetActive(count > 0);
        if (k < cardsGuaranteed.size())
            if (engine::Text* text = cardsGuaranteed[k].Get())
                text->SetText("x" + engine::NumberFormat::ToString(count));
    }
}
