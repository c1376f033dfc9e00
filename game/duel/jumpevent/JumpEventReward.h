#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/LootboxData.h"

// A crate's picture with its guaranteed cards: the top reward of a difficulty. Slot k shows
// the count of guaranteed cards of rarity k + 1 as "x3", and only when there are any (the
// stock rarity, entry 0, has no slot).
class JumpEventReward : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    std::shared_ptr<const NamedSpritesSO> boxSpritesSO;
    engine::Handle<engine::Image> boxIcon;
    std::vector<engine::Handle<engine::GameObject>> cardsGuaranteedObjects;
    std::vector<engine::Handle<engine::Text>> cardsGuaranteed;

    void Refresh(const LootboxData& lootboxData);
};
