/*
 * Puts fonts on texts by comparing font names and setting the font only when it differs. Engine
 * texts take the manager's current font, while text kit labels ask the manager for their keeper
 * and use the font it holds. A label whose display is gone does nothing.
 */
#include "game/services/localization/FontLabels.h"

#include "engine/ui/Font.h"
#include "game/services/localization/CustomFontKeeper.h"
#include "game/services/localization/LocalizationManager.h"

namespace QEL::Localization {

void ApplyCurrentFont(engine::Text& text) {
    const auto& font = LocalizationManager::CurrentFont();
    const std::string wanted = font ? font->name() : std::string(engine::Font::kBuiltinDefault);
    if (text.font() != wanted) text.SetFont(wanted);
}

void FontLabelBase::RefreshEngineFont() {
    if (engine::Text* text = display.Get()) ApplyCurrentFont(*text);
}

void TMFontLabel::RefreshFont() {
    if (!canChangeFont) return;
    RefreshEngineFont();
}

void TMProFontLabel::RefreshFont() {
    engine::Text* text = display.Get();
    if (!canChangeFont || !text) return;
    auto* keeper = LocalizationManager::GetFontKeeper<TMProFontKeeper>(TMProFontKeeper::kKind);
    // With no keeper or no loaded font the text keeps the font it has; unlike ApplyCurrentFont,
    // there is no built-in default here.
    if (keeper && keeper->Font && keeper->Font->name() != text->font()) text->SetFont(keeper->Font->name());
}

void TMProFontLabel::SetLabelText(const std::string& value) {
    if (engine::Text* text = display.Get()) text->SetText(value);
}

void TMProFontLabel::SetColor(engine::Color color) {
    if (engine::Text* text = display.Get()) text->SetColor(color);
}

}  // namespace QEL::Localization
