/*
 * Builds and places small UI pieces: a rect pinned to one point of its parent, a text-kit text,
 * and a localized label added to the text's own object.
 */
#include "content/scenes/HudLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace content::hud_layout {

// Anchor {1, 1} with offset {-40, -40} keeps the rect's top-right corner 40 units inside the
// parent's.
engine::RectTransform& PinAt(engine::RectTransform& rect, engine::Vector2 anchor, engine::Vector2 offset) {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(offset);
    return rect;
}

engine::Text& KitText(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                      float fontSize, engine::TextAnchor alignment) {
    engine::Text& text = engine::ui::CreateText(name, parent, {}, size);
    text.SetKind(engine::Text::Kind::TextKit);
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    return text;
}

QEL::Localization::TMProLocalizedLabel& Localized(engine::Text& text, std::string_view id) {
    auto* label = text.gameObject().AddComponent<QEL::Localization::TMProLocalizedLabel>();
    label->SetDisplay(&text);
    label->localizationId = id;
    // Read from the text now, so its font size must be set first.
    label->referenceSize = text.fontSize();
    return *label;
}

}  // namespace content::hud_layout
