/*
 * Places and fills the tooltip before activating its object, so it does not appear with the
 * previous text or position.
 */
#include "game/menus/framework/TooltipElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void TooltipElement::Show(const engine::RectTransform& target, const std::string& text) {
    if (engine::RectTransform* rect = tooltipRect.Get()) rect->SetPosition(target.position());
    if (engine::Text* label = tooltipText.Get()) label->SetText(text);
    gameObject().SetActive(true);
}

void TooltipElement::Deactivate() { gameObject().SetActive(false); }
