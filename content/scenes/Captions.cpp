#include "content/scenes/Captions.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/ButtonClickFx.h"

namespace content {

namespace {
constexpr float kButtonCaptionSize = 36.0f;
}  // namespace

void Caption(engine::Button& button, std::string_view id) {
    engine::Text& text = engine::ui::CreateText("Caption", button.transform(), {}, {300.0f, 70.0f});
    text.SetKind(engine::Text::Kind::TextKit);
    text.SetFontSize(kButtonCaptionSize);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    auto* label = text.gameObject().AddComponent<QEL::Localization::TMProLocalizedLabel>();
    label->SetDisplay(&text);
    label->localizationId = id;
    label->referenceSize = kButtonCaptionSize;
    if (!button.gameObject().GetComponent<ButtonClickFx>()) button.gameObject().AddComponent<ButtonClickFx>();
}

}  // namespace content
