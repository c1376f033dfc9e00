#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/services/localization/LabelInterfaces.h"

namespace QEL::Localization {

// Gives an engine text (UI text or 3D text mesh) the current language's font, or the
// built-in default when the language has none.
void ApplyCurrentFont(engine::Text& text);

// What every font label has: the text it drives, a redraw at start, its transform.
class FontLabelBase : public engine::Behaviour, public virtual IFontLabel {
public:
    engine::Handle<engine::Text> display;

    void SetDisplay(engine::Text* text) { display = engine::Handle<engine::Text>(text); }
    engine::Transform& GetTransform() override { return transform(); }
    // Draws itself once when it first becomes active.
    void Start() override { Refresh(); }

protected:
    // The engine's own texts: the current language's font, or the built-in default.
    void RefreshEngineFont();
};

// Gives a UI text the current language's font.
class FontLabel : public FontLabelBase {
public:
    void Refresh() override { RefreshFont(); }
    void RefreshFont() { RefreshEngineFont(); }
};

// Gives a 3D text mesh the current language's font.
class TMFontLabel : public FontLabelBase {
public:
    bool canChangeFont = true;
    void Refresh() override { RefreshFont(); }
    void RefreshFont();
};

// Gives a text of the text kit the font of the kit's font keeper ("tmpro").
class TMProFontLabel : public FontLabelBase {
public:
    bool canChangeFont = true;
    void Refresh() override { RefreshFont(); }
    void RefreshFont();
    // Sets the text as it is (no flags change).
    void SetLabelText(const std::string& text);
    void SetColor(engine::Color color);
};

}  // namespace QEL::Localization
