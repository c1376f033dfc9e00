/*
 * Puts one random sprite of the set on the avatar, leaving the image unchanged when the set is
 * missing or empty.
 */
#include "game/duel/SearchingOpponentImageSet.h"

#include "engine/core/Random.h"
#include "game/duel/SpriteByName.h"

void SearchingOpponentImageSet::ShowRandom() {
    const int count = avatarsSO ? avatarsSO->GetSpritesCount() : 0;
    if (count <= 0) return;
    ShowSprite(avatar, avatarsSO->GetSprite(engine::Random::Range(0, count)));
}
