#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ListenerList.h"

namespace engine {

class Graphic;

struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    // The object the pointer was pressed on (the topmost graphic).
    GameObject* pointerPress = nullptr;
    bool dragging = false;
};

// Components that take pointer events implement these; an event goes to the first
// active and enabled handler on the hit object or above it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Pointer events wired to listeners (press-and-hold controls, taps on plain images).
class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    ListenerList<PointerEventData&> onPointerDown;
    ListenerList<PointerEventData&> onPointerUp;
    ListenerList<PointerEventData&> onPointerClick;
    ListenerList<PointerEventData&> onBeginDrag;
    ListenerList<PointerEventData&> onDrag;
    ListenerList<PointerEventData&> onEndDrag;

    void OnPointerDown(PointerEventData& d) override { onPointerDown.Invoke(d); }
    void OnPointerUp(PointerEventData& d) override { onPointerUp.Invoke(d); }
    void OnPointerClick(PointerEventData& d) override { onPointerClick.Invoke(d); }
    void OnBeginDrag(PointerEventData& d) override { onBeginDrag.Invoke(d); }
    void OnDrag(PointerEventData& d) override { onDrag.Invoke(d); }
    void OnEndDrag(PointerEventData& d) override { onEndDrag.Invoke(d); }
};

// The UI's part of the frame: runs the layout, finds what the pointer is over and
// delivers pointer events, right after the input of the frame has been applied.
class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : EngineSystem(engine) {}
    int order() const override { return -900; }
    void OnFrameStart() override;
    void OnAfterLateUpdate() override { RunLayout(); }
    void OnComponentAdded(Component& component) override;
    void OnComponentRemoved(Component& component) override;

    // Every graphic a screen-space canvas shows, in the order it is drawn (bottom first):
    // overlay canvases above camera ones, then by sorting order, then hierarchy order. Whether
    // a graphic paints anything (its alpha, its group's) is the drawing's to decide.
    std::vector<Graphic*> DrawOrder();
    // The graphics under a screen point that the pointer can hit, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    Graphic* Raycast(Vector2 screenPoint);

    // Whether a player could press `handler` (a component of `object`) now: active,
    // enabled, interactable, visible and not covered at its centre. Says why not.
    // `pressHandler` asks for the object taking presses (sliders) rather than clicks.
    UiResult CheckReachable(const GameObject& object, const Component& handler, bool needsInteractable,
                            bool pressHandler = false);

    void RunLayout() { layout_.Run(engine_); }
    LayoutPass& layout() { return layout_; }

    // Finds the first active and enabled component of type T on `object` or above it.
    template <class T>
    static T* FindHandler(GameObject* object, Component** owner = nullptr);

private:
    struct Press {
        Handle<GameObject> pressed;
        Handle<Component> down, click, drag;
        PointerEventData data;
        bool dragging = false;
        bool active = false;
    };
    Press press_;
    LayoutPass layout_;
};

template <class T>
T* UiSystem::FindHandler(GameObject* object, Component** owner) {
    for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            if (!c->alive() || !c->isActiveAndEnabled()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (owner) *owner = c.get();
                return t;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
