/*
 * Builds the small UI objects that a test hangs under an overlay: each helper creates a game
 * object, parents it and returns the piece the test will drive.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/services/localization/LocalizedLabels.h"

namespace hud_test {

// A kit text under `parent` with a localized label driving it.
inline QEL::Localization::TMProLocalizedLabel& Label(const std::string& name, engine::GameObject& parent) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetParent(&parent.transform());
    auto* text = o.AddComponent<engine::Text>();
    text->SetKind(engine::Text::Kind::TextKit);
    auto* label = o.AddComponent<QEL::Localization::TMProLocalizedLabel>();
    // The label writes through this text, so it is attached before a test refreshes the label or
    // reads it back.
    label->SetDisplay(text);
    return *label;
}

inline engine::Text& PlainText(const std::string& name, engine::GameObject& parent) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetParent(&parent.transform());
    return *o.AddComponent<engine::Text>();
}

// Carries no graphic, for cases where only the active state matters.
inline engine::GameObject& Child(const std::string& name, engine::GameObject& parent) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetParent(&parent.transform());
    return o;
}

}  // namespace hud_test
