#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "game/services/localization/LocalizedLabels.h"

namespace engine {
class Component;
class RectTransform;
class Transform;
}  // namespace engine

// The race overlay's building blocks.
namespace content::hud_layout {

using engine::ui::RectOf;
// Anchors `rect` at the point `anchor` of its parent (fractions), its pivot there too,
// `offset` in from it.
engine::RectTransform& PinAt(engine::RectTransform& rect, engine::Vector2 anchor, engine::Vector2 offset);
// A text of the text kit under `parent`.
engine::Text& KitText(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                      float fontSize, engine::TextAnchor alignment);
// A localized label driving `text`, showing `id` (none: the code sets its text).
QEL::Localization::TMProLocalizedLabel& Localized(engine::Text& text, std::string_view id = {});

}  // namespace content::hud_layout
