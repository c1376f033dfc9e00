/*
 * Looks a sprite up by name, falling back to one made from the name, and hands the result, null
 * included, to a live image.
 */
#include "game/duel/SpriteByName.h"

#include "engine/render/Texture.h"

std::shared_ptr<engine::Sprite> SpriteByName(const SpriteName& name) {
    if (name.empty()) return nullptr;
    if (auto sprite = engine::Sprite::Find(name)) return sprite;
    return engine::Sprite::Named(name);
}

void ShowSprite(const engine::Handle<engine::Image>& image, const SpriteName& name) {
    if (engine::Image* target = image.Get()) target->SetSprite(SpriteByName(name));
}
