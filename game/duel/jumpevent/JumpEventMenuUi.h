#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
}  // namespace engine
struct NamedSpritesSO;

// Where a world point shows on a canvas: ((viewport x - 0.5) x width, (viewport y - 0.5) x
// height), from the canvas's centre, the viewport point from the camera and the size from
// the canvas's rectangle.
engine::Vector2 JumpCanvasPoint(const engine::Camera& camera, const engine::RectTransform& canvas,
                                engine::Vector3 world);

// Shows the picture that the sprite table names for a crate; a crate without a picture (or
// without a table) leaves the image empty, never with the previous crate's picture.
void ShowCratePicture(engine::Image* image, const NamedSpritesSO* sprites, const std::string& boxName);
