/*
 * Creates centred, localized kit texts and button captions. A caption is such a text in a fixed
 * box and size, placed under the button's transform.
 */
#include "content/scenes/Captions.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {
constexpr float kButtonCaptionSize = 36.0f;
}  // namespace

QEL::Localization::TMProLocalizedLabel& LocalizedText(engine::Transform& parent, std::string name,
                                                      std::string_view id, engine::Vector2 size,
                                                      float fontSize) {
    engine::Text& text = engine::ui::CreateText(std::move(name), parent, {}, size);
    text.SetKind(engine::Text::Kind::TextKit);
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    auto* label = text.gameObject().AddComponent<QEL::Localization::TMProLocalizedLabel>();
    label->SetDisplay(&text);
    label->localizationId = id;
    // The label is given the same size as the text, so the two must be changed together.
    label->referenceSize = fontSize;
    return *label;
}

void Caption(engine::Button& button, std::string_view id) {
    LocalizedText(button.transform(), "Caption", id, {300.0f, 70.0f}, kButtonCaptionSize);
    // The click effect is added only if the button lacks one, so buttons that already have it do
    // not get a second.
    if (!button.gameObject().GetComponent<ButtonClickFx>()) button.gameObject().AddComponent<ButtonClickFx>();
}

}  // namespace content
