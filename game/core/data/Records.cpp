#include "game/core/data/Records.h"

#include <algorithm>

#include "engine/net/UrlEscape.h"
#include "game/core/data/CurrencyText.h"

CardToAdd CardToAdd::CopyOf(const CardToAdd& card) {
    CardToAdd copy;
    copy.partType = card.partType;
    copy.cardId = card.cardId;
    copy.cardsCount = 1;
    return copy;
}

void CardToAdd::AddCard() { ++cardsCount; }

LootboxReward LootboxReward::MergedCopyOf(const LootboxReward& reward) {
    LootboxReward merged;
    merged.box_name = reward.box_name;
    merged.soft = reward.soft;
    merged.hard = reward.hard;
    for (const CardToAdd& card : reward.cardsInLootbox) {
        auto same = std::find_if(
            merged.cardsInLootbox.begin(), merged.cardsInLootbox.end(),
            [&](const CardToAdd& c) { return c.partType == card.partType && c.cardId == card.cardId; });
        if (same != merged.cardsInLootbox.end())
            same->AddCard();
        else
            merged.cardsInLootbox.push_back(CardToAdd::CopyOf(card));
    }
    return merged;
}

std::string Currency::GetSoftString() const { return kordavin::CurrencyText(soft); }
std::string Currency::GetHardString() const { return kordavin::CurrencyText(hard); }

int DivisionRoom::ResultsComparer(const DivisionPlayer& a, const DivisionPlayer& b) {
    return a.soft > b.soft ? -1 : 1;
}

std::vector<DivisionPlayer>& DivisionRoom::GetSortedResult() {
    // ResultsComparer never answers "equal", so it is no strict weak ordering and cannot
    // drive a sort. The strict "more soft first" gives the same order, and the stable sort
    // keeps players of equal soft in the order the backend listed them.
    std::stable_sort(playersInRoom.begin(), playersInRoom.end(),
                     [](const DivisionPlayer& a, const DivisionPlayer& b) { return a.soft > b.soft; });
    return playersInRoom;
}

std::string FacebookData::nameDecoded() const { return engine::UrlUnescape(name); }
