#pragma once

// On-screen buttons held down, for the race overlay's controls and the test panel.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace content::hold_buttons {

inline constexpr engine::Vector2 kButtonSize{220.0f, 220.0f};
inline constexpr float kMargin = 40.0f;

enum class Side { Left, Right };

// A rectangle anchored to the bottom corner of `side`, `slot` button widths in from it.
inline engine::RectTransform& Corner(engine::RectTransform& rect, Side side, int slot) {
    const float x = side == Side::Left ? 0.0f : 1.0f;
    rect.SetAnchors({x, 0.0f}, {x, 0.0f});
    rect.SetPivot({x, 0.0f});
    const float inward = kMargin + static_cast<float>(slot) * (kButtonSize.x + kMargin);
    rect.SetAnchoredPosition({side == Side::Left ? inward : -inward, kMargin});
    return rect;
}

// A button held down: `down` on the press, `up` on the release (wherever the pointer
// is let go, so that a finger sliding off the button never leaves it held).
template <class Controls, class Down, class Up>
engine::Image& HoldButton(const std::string& name, engine::Transform& panel, Side side, int slot,
                          Controls& controls, Down down, Up up) {
    engine::Image& image = engine::ui::CreateImage(name, panel, kButtonSize);
    Corner(static_cast<engine::RectTransform&>(image.transform()), side, slot);
    auto* trigger = image.gameObject().AddComponent<engine::EventTrigger>();
    engine::Handle<Controls> self(&controls);
    trigger->onPointerDown.AddPersistentListener(controls, name + ".down",
                                                 [self, down](engine::PointerEventData&) {
                                                     if (auto* c = self.Get()) (c->*down)();
                                                 });
    trigger->onPointerUp.AddPersistentListener(controls, name + ".up", [self, up](engine::PointerEventData&) {
        if (auto* c = self.Get()) (c->*up)();
    });
    return image;
}

}  // namespace content::hold_buttons
