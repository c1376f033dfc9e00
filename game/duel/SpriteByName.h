#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/config/PresentationAssets.h"

// The sprite a designer asset names: the one registered under that name, else a sprite of
// that name with nothing behind it (it draws nothing). An empty name is no sprite.
std::shared_ptr<engine::Sprite> SpriteByName(const SpriteName& name);
// Puts that sprite on the image, when there is one.
void ShowSprite(const engine::Handle<engine::Image>& image, const SpriteName& name);
