#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

enum class TooltipType { Top = 0, Bottom = 1 };

// One placement of the tooltip: above or below its target.
class TooltipElement : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    TooltipType tooltipType = TooltipType::Top;
    // Moved onto the target.
    engine::Handle<engine::RectTransform> tooltipRect;
    // A plain label until the localized label exists; the explicit text is all it shows.
    engine::Handle<engine::Text> tooltipText;

    // Moves the tooltip to the target's world position, shows `text` and activates itself.
    void Show(const engine::RectTransform& target, const std::string& text);
    void Deactivate();
};
