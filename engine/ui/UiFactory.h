#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace engine {

class Button;
class Canvas;
class Component;
class GameObject;
struct Prefab;
class Image;
class RectTransform;
class Text;
class Transform;

// Builders for the usual UI objects, as the editor's menu makes them.
namespace ui {

// A screen-space overlay canvas with a raycaster, at the root.
Canvas& CreateCanvas(std::string name, int sortingOrder = 0);
// An empty rectangle under `parent`, centred, of `size`.
RectTransform& CreateRect(std::string name, Transform& parent, Vector2 size = {100.0f, 100.0f});
// A rectangle stretched over its whole parent.
RectTransform& CreateStretched(std::string name, Transform& parent);
Image& CreateImage(std::string name, Transform& parent, Vector2 size = {100.0f, 100.0f});
// An image with a button on it (the image is the button's target graphic).
Button& CreateButton(std::string name, Transform& parent, Vector2 size = {160.0f, 30.0f});
Text& CreateText(std::string name, Transform& parent, std::string text = {}, Vector2 size = {160.0f, 30.0f});
// Copies a UI template under `parent` as engine::Instantiate does, with a rectangle as the
// copy's root, so that the copy lays out in its parent (and a layout group there places it).
GameObject& InstantiateRect(const Prefab& prefab, Transform& parent);
// The rectangle of `c`, a component of a UI object (one these builders made: its transform
// is a RectTransform).
RectTransform& RectOf(Component& c);

}  // namespace ui
}  // namespace engine
