#pragma once

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

// The summary's writes to the widgets a scene may leave unset: an unset one is skipped.
namespace summary_widgets {

inline void SetText(const engine::Handle<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}
inline void SetColor(const engine::Handle<engine::Text>& text, engine::Color color) {
    if (engine::Text* t = text.Get()) t->SetColor(color);
}
inline void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace summary_widgets
