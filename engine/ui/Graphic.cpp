/*
 * Resolves a graphic's place in the UI, its canvas and effective alpha, and gives the preferred
 * sizes of images and texts, which the layout code reads to size elements.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

// Disabled canvases are passed over, so the result can be an enabled canvas above a disabled one.
Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Graphic::visibleAlpha() const { return color_.a * CanvasGroup::EffectOn(gameObject()).alpha; }

void Image::SetSprite(std::string_view name) {
    if (auto s = Sprite::Find(std::string(name))) sprite_ = std::move(s);
}

std::string Image::spriteName() const { return sprite_ ? sprite_->name() : std::string(); }

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* r = rectTransform()) {
        // Bringing both anchors to one point makes the size delta the actual size, independent of
        // the parent's.
        r->SetAnchorMax(r->anchorMin());
        r->SetSizeDelta(sprite_->rect().size());
    }
}

Vector2 Image::preferredSize() const { return sprite_ ? sprite_->rect().size() : Vector2::zero(); }

std::string Text::plainText() const { return richText_ ? ui::StripRichText(text_) : text_; }

// The widest line sets the width. "abcde\nxy" at font size 20 has 5 characters and 2 lines, giving
// 50 by 48. A trailing newline counts as one more line, and empty text measures zero.
Vector2 Text::preferredSize() const {
    std::string plain = plainText();
    std::size_t longest = 0, current = 0, lines = plain.empty() ? 0 : 1;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(plain[i]);
        if (c == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) {
            ++current;  // counts characters, not the bytes of their encoding
        }
    }
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * fontSize_ * 0.5f, static_cast<float>(lines) * fontSize_ * 1.2f};
}

}  // namespace engine
