// The immediate-mode pass's controls, drawn by the canvas pass over everything else.
#include "engine/core/Gui.h"
#include "engine/render/gl/GlUiPass.h"

namespace engine::gl {

namespace {

// The panels' colours: a box darkens what is behind it, a button is a lighter slab with a
// rim, so that the two read apart on any background.
constexpr Color kBoxFill{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kButtonRim{0.75f, 0.75f, 0.75f, 1.0f};
constexpr Color kButtonFill{0.3f, 0.3f, 0.3f, 0.95f};
constexpr Color kTextColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kRim = 2.0f;
constexpr float kPadding = 4.0f;

// A control's rectangle (pixels from the top left) on the screen (pixels from the bottom left).
Rect OnScreen(const Rect& r, int height) {
    return {r.x, static_cast<float>(height) - r.y - r.height, r.width, r.height};
}

Rect Inset(const Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2.0f * by, r.height - 2.0f * by};
}

}  // namespace

void GlUiPass::DrawGui(int width, int height, GlTextures& textures) {
    const std::vector<GUI::Control>& controls = GUI::LastPass();
    if (controls.empty()) return;
    Begin(width, height, textures);
    const Rect whole(0.0f, 0.0f, 1.0f, 1.0f);
    for (const GUI::Control& control : controls) {
        const Rect rect = OnScreen(control.rect, height);
        if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) continue;
        GlyphAtlas::Style style;
        style.pixelSize = static_cast<float>(control.fontSize);
        style.truncate = false;
        switch (control.kind) {
            case GUI::Kind::Box:
                Use(textures.white(), false);
                Quad(rect, whole, kBoxFill);
                style.alignment = TextAnchor::UpperCenter;
                break;
            case GUI::Kind::Button:
                Use(textures.white(), false);
                Quad(rect, whole, kButtonRim);
                Quad(Inset(rect, kRim), whole, kButtonFill);
                style.alignment = TextAnchor::MiddleCenter;
                break;
            case GUI::Kind::Label:
                style.alignment = TextAnchor::UpperLeft;
                break;
        }
        if (!control.text.empty())
            DrawPlainText(control.text, Inset(rect, kPadding), style, kTextColour, control.bold);
    }
    End();
}

}  // namespace engine::gl
