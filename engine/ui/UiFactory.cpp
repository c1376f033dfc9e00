/*
 * Builds UI objects whose transform is a RectTransform. CreateRect is the base step: the
 * stretched, image and text builders call it and add to its result, and the button builder adds to
 * an image in turn. CreateCanvas and InstantiateRect create their objects themselves, the one
 * because it has no parent, the other because its whole construction runs inside a scope. A
 * builder that is given a parent copies the parent's layer at creation, so the layer set on a
 * canvas passes down to what is built under it.
 */
#include "engine/ui/UiFactory.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// The cast is not checked at run time, so the caller must know that the object was created with a
// RectTransform.
RectTransform& RectOf(Component& c) { return static_cast<RectTransform&>(c.transform()); }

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

GameObject& InstantiateRect(const Prefab& prefab, Transform& parent) {
    Engine& engine = Engine::Current();
    // The scope opens before the root exists and closes only on return, so whatever the builder
    // makes falls inside it.
    Engine::ConstructionScope scope(engine);
    GameObject& root = GameObject::Create(prefab.name + "(Clone)", std::make_unique<RectTransform>());
    root.SetLayer(parent.gameObject().layer());
    // This comes before the builder runs, so an inactive prefab has its components added to an
    // object that is already inactive.
    if (!prefab.active) root.SetActive(false);
    root.transform().SetParent(&parent, false);
    // A prefab without a builder gives a bare rectangle.
    if (prefab.build)
        CallGuarded([&] { return "prefab builder '" + prefab.name + "'"; }, [&] { prefab.build(root); });
    return root;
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
    // A label usually lies over the control it names, where as a raycast target it could take the
    // pointer in the control's place.
    t->SetRaycastTarget(false);
    // The editor's new labels are dark grey, so that they read on the white of a new button.
    t->SetColor({50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f});
    return *t;
}

}  // namespace engine::ui
