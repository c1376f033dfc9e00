#include "engine/ui/UiFactory.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

Canvas& CreateCanvas(std::string name, int sortingOrder) {
    GameObject& o = GameObject::Create(std::move(name), std::make_unique<RectTransform>());
    o.SetLayer(5);
    Canvas* c = o.AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    o.AddComponent<GraphicRaycaster>();
    return *c;
}

RectTransform& CreateRect(std::string name, Transform& parent, Vector2 size) {
    GameObject& o = GameObject::Create(std::move(name), std::make_unique<RectTransform>());
    o.SetLayer(parent.gameObject().layer());
    o.transform().SetParent(&parent, false);
    auto& r = static_cast<RectTransform&>(o.transform());
    r.SetSizeDelta(size);
    return r;
}

RectTransform& CreateStretched(std::string name, Transform& parent) {
    RectTransform& r = CreateRect(std::move(name), parent);
    r.StretchToParent();
    return r;
}

Image& CreateImage(std::string name, Transform& parent, Vector2 size) {
    return *CreateRect(std::move(name), parent, size).gameObject().AddComponent<Image>();
}

Button& CreateButton(std::string name, Transform& parent, Vector2 size) {
    Image& image = CreateImage(std::move(name), parent, size);
    Button* b = image.gameObject().AddComponent<Button>();
    b->SetTargetGraphic(&image);
    return *b;
}

Text& CreateText(std::string name, Transform& parent, std::string text, Vector2 size) {
    Text* t = CreateRect(std::move(name), parent, size).gameObject().AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetRaycastTarget(false);
    return *t;
}

}  // namespace engine::ui
