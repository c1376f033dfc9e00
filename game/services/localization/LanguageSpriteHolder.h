/*
 * Describes designer data that pairs a kind of worded picture with a default sprite, as plain
 * structs without lookup or loading.
 */
#pragma once

#include <memory>
#include <vector>

namespace engine {
class Sprite;
}

namespace QEL::Localization {

// The numbers are written out, so a kind added in the middle does not shift the others.
enum class LanguageSpriteType {
    StarterPackCollect = 0,
    StarterPackAscend = 1,
    SwipeSprite = 2,
    BronzeLeague = 3,
    SilverLeague = 4,
    GoldLeague = 5,
    DiamondLeague = 6,
    BronzePack = 7,
    SilverPack = 8,
    GoldPack = 9,
    DiamondPack = 10,
    CommonText = 11,
    RareText = 12,
    LegendaryText = 13,
    EpicText = 14,
    BossBattleText = 15,
    NewText = 16,
    SpecialOffer = 17,
    SpecialOfferMask = 18,
    CollectPack = 19,
    GuildPack = 20,
};

struct LanguageSprite {
    LanguageSpriteType type = LanguageSpriteType::StarterPackCollect;
    std::shared_ptr<engine::Sprite> defaultSprite;
};

// Pictures with words in them, by kind. Designer data only: nothing reads it yet.
struct LanguageSpriteHolder {
    // A plain list: nothing here keeps a kind from appearing twice or being absent.
    std::vector<LanguageSprite> sprites;
};

}  // namespace QEL::Localization
