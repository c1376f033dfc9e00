/*
 * Fills in the label and its colour before activating the object, which is activated even without
 * a label.
 */
#include "game/duel/jumpevent/QteText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

void QteText::Initialize(const QteTextData& data) {
    if (auto* l = label.Get()) {
        l->Refresh(std::string_view(data.text));
        if (engine::Text* text = l->display.Get()) text->SetColor(data.color);
    }
    gameObject().SetActive(true);
}
