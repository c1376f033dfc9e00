/*
 * Turns world points into canvas positions and swaps crate pictures for the jump event's labels
 * and rewards.
 */
#include "game/duel/jumpevent/JumpEventMenuUi.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/config/PresentationAssets.h"

engine::Vector2 JumpCanvasPoint(const engine::Camera& camera, const engine::RectTransform& canvas,
                                engine::Vector3 world) {
    const engine::Vector3 viewport = camera.WorldToViewportPoint(world);
    const engine::Rect size = canvas.rect();
    // On a canvas 800 wide, a viewport x of 0.75 gives (0.75 - 0.5) * 800 = 200.
    return {(viewport.x - 0.5f) * size.width, (viewport.y - 0.5f) * size.height};
}

void ShowCratePicture(engine::Image* image, const NamedSpritesSO* sprites, const std::string& boxName) {
    if (!image) return;
    const SpriteName name = sprites ? sprites->GetSprite(boxName) : SpriteName();
    // Cleared first, because a picture is set below only when the table names one.
    image->SetSprite(std::shared_ptr<engine::Sprite>());
    if (!name.empty()) image->SetSprite(std::string_view(name));
}
