#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Sprite;
class Texture;

// Something a canvas draws and the pointer can hit.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The alpha the player sees: colour alpha times the canvas groups above.
    float visibleAlpha() const;

    virtual Vector2 preferredSize() const { return {0.0f, 0.0f}; }

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // By the name registered with Assets; a missing one is logged once and the image is left as it was.
    void SetSprite(std::string_view name);
    // The sprite's name, empty without one.
    std::string spriteName() const;

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // Kept in 0..1 (a NaN stays NaN, as the engine has always kept it).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    Vector2 preferredSize() const override;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// Shows a texture (a render texture of a preview camera, a downloaded picture).
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }

private:
    std::shared_ptr<Texture> texture_;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

// A text label. One class stands for the engine's UI text, the 3D text mesh and the
// text kit's labels: `kind` says which. Rich-text tags ("<color=#F77903>", "<sprite=3>")
// are kept in the text as written; plainText() drops them.
class Text : public Graphic {
public:
    enum class Kind { UiText, TextMesh, TextKit };

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    std::string plainText() const;
    Kind kind() const { return kind_; }
    void SetKind(Kind k) { kind_ = k; }
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    bool autoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    float fontSizeMin() const { return fontSizeMin_; }
    float fontSizeMax() const { return fontSizeMax_; }
    void SetFontSizeRange(float min, float max) {
        fontSizeMin_ = min;
        fontSizeMax_ = max;
    }
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }

    // A simple fixed metric: half the font size per character, 1.2 font sizes per line.
    Vector2 preferredSize() const override;

private:
    std::string text_;
    Kind kind_ = Kind::UiText;
    std::string font_;
    float fontSize_ = 14.0f;
    bool autoSize_ = false;
    float fontSizeMin_ = 10.0f;
    float fontSizeMax_ = 72.0f;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
