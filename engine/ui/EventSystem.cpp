/*
 * Turns the frame's pointer input into UI events and answers whether a given control could be
 * pressed right now. Both rest on Raycast, which takes the first hit of RaycastAll, which walks
 * DrawOrder backwards; DrawOrder runs the layout first, so hits are tested against up-to-date
 * rectangles. OnFrameStart keeps one gesture in press_ from press to release, and the handlers it
 * finds at the press are the ones that get the later drag, up and click events. The component
 * hooks tell the layout pass about canvases, layout groups and size fitters.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Every canvas from `object` up is enabled (a disabled canvas hides all below it).
bool CanvasesEnabled(const GameObject& object, Canvas*& nearest) {
    // `nearest` has a meaning on failure too: it stays null when the closest canvas is itself
    // disabled or there is none, and is set when an enabled canvas sits below a disabled one.
    // CheckReachable reads it to word its canvas failures.
    nearest = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            if (!c->isActiveAndEnabled()) return false;
            if (!nearest) nearest = c;
        }
    }
    return nearest != nullptr;
}

bool HasRaycaster(const Canvas& canvas) {
    for (GraphicRaycaster* r : canvas.gameObject().GetComponents<GraphicRaycaster>())
        if (r->isActiveAndEnabled()) return true;
    return false;
}

// Edges count as inside, so a point on the border shared by two touching rectangles is in both. A
// rectangle without positive width and height contains nothing.
bool Contains(const Rect& r, Vector2 p) {
    return r.width > 0.0f && r.height > 0.0f && p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() &&
           p.y <= r.yMax();
}

std::string PathOf(const GameObject& o) { return o.transform().GetPath(); }

}  // namespace

std::vector<Graphic*> UiSystem::DrawOrder() {
    RunLayout();
    struct Drawn {
        Graphic* graphic;
        int overlay;
        int order;
        std::size_t drawIndex;
    };
    std::vector<Drawn> drawn;
    std::size_t index = 0;
    for (GameObject* o : engine_.ObjectsInSceneOrder()) {
        ++index;
        if (!o->activeInHierarchy()) continue;
        for (Graphic* g : o->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled() || !g->rectTransform()) continue;
            Canvas* canvas = nullptr;
            if (!CanvasesEnabled(*o, canvas)) continue;
            // The root canvas decides the render mode, while the order comes from sortingCanvas(),
            // which may be a different canvas when canvases are nested.
            Canvas* root = canvas->rootCanvas();
            if (root->renderMode() == RenderMode::WorldSpace) continue;
            drawn.push_back({g, root->renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0,
                             canvas->sortingCanvas().sortingOrder(), index});
        }
    }
    // Sorts bottom first by layer, order and scene position. A camera canvas of order 50 has keys
    // (0, 50) and an overlay of order 0 has (1, 0), so the overlay still ends up on top. Graphics
    // on one object share a drawIndex, and the stable sort keeps them in component order.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        if (a.overlay != b.overlay) return a.overlay < b.overlay;
        if (a.order != b.order) return a.order < b.order;
        return a.drawIndex < b.drawIndex;
    });
    std::vector<Graphic*> out;
    out.reserve(drawn.size());
    for (const Drawn& d : drawn) out.push_back(d.graphic);
    return out;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 point) {
    // What is drawn last is on top: the pointer meets the drawing order backwards.
    std::vector<Graphic*> out;
    const std::vector<Graphic*> drawn = DrawOrder();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget()) continue;
        // DrawOrder has just put these graphics through the same canvas check, so `canvas` comes
        // back non-null and the result needs no test.
        Canvas* canvas = nullptr;
        CanvasesEnabled(g->gameObject(), canvas);
        if (!HasRaycaster(*canvas)) continue;
        if (!CanvasGroup::EffectOn(g->gameObject()).blocksRaycasts) continue;
        if (!Contains(g->rectTransform()->screenRect(), point)) continue;
        out.push_back(g);
    }
    return out;
}

Graphic* UiSystem::Raycast(Vector2 point) {
    auto all = RaycastAll(point);
    return all.empty() ? nullptr : all.front();
}

// Reports the first condition that fails, so the order of the tests decides which reason the
// caller sees when several apply. The state checks come before the raycast, which has to lay out
// and sort the whole UI.
UiResult UiSystem::CheckReachable(const GameObject& object, const Component& handler, bool needsInteractable,
                                  bool pressHandler) {
    const std::string path = PathOf(object);
    if (!object.alive() || !handler.alive()) return UiResult::Fail("'" + path + "' has been destroyed");
    if (!object.activeInHierarchy()) return UiResult::Fail("'" + path + "' is not active");
    if (!handler.isActiveAndEnabled()) return UiResult::Fail("'" + path + "' is disabled");
    CanvasGroup::Effect effect = CanvasGroup::EffectOn(object);
    if (needsInteractable && !effect.interactable)
        return UiResult::Fail("'" + path + "' is not interactable (canvas group)");
    Canvas* canvas = nullptr;
    if (!CanvasesEnabled(object, canvas)) {
        // A null `canvas` alone does not prove there is none, since a disabled nearest canvas also
        // leaves it null; the parent search separates the two cases.
        if (!canvas && !object.GetComponentInParent<Canvas>())
            return UiResult::Fail("'" + path + "' is not on a canvas");
        return UiResult::Fail("'" + path + "' is on a disabled canvas");
    }
    // Written as a negated comparison so that a NaN alpha is refused as well.
    if (!(effect.alpha > 0.0f)) return UiResult::Fail("'" + path + "' is invisible (canvas group alpha 0)");
    if (!effect.blocksRaycasts)
        return UiResult::Fail("'" + path + "' lets the pointer through (canvas group)");
    if (!HasRaycaster(*canvas))
        return UiResult::Fail("'" + path + "' is on canvas '" + canvas->gameObject().name() +
                              "' without an enabled raycaster");
    auto* rt = dynamic_cast<const RectTransform*>(&object.transform());
    if (!rt) return UiResult::Fail("'" + path + "' has no rect transform");
    if (canvas->rootCanvas()->renderMode() == RenderMode::WorldSpace)
        return UiResult::Fail("'" + path + "' is on a world-space canvas");
    Vector2 centre = rt->screenCenter();
    Rect screen(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (!Contains(screen, centre)) return UiResult::Fail("'" + path + "' is off the screen");
    Graphic* top = Raycast(centre);
    if (!top) return UiResult::Fail("'" + path + "' has no raycast target at its centre");
    // The topmost graphic need not belong to `object` itself. A label on a button resolves upwards
    // to the button's handler and passes, while a panel in front resolves to another handler or to
    // none and is reported as the cover.
    Component* owner = nullptr;
    if (pressHandler)
        FindHandler<IPointerDownHandler>(&top->gameObject(), &owner);
    else
        FindHandler<IPointerClickHandler>(&top->gameObject(), &owner);
    if (owner != &handler)
        return UiResult::Fail("'" + path + "' is covered by '" + PathOf(top->gameObject()) + "'");
    return UiResult::Ok();
}

// Handles press, move and release in that order within one call, so a press and release that
// arrive in the same frame still give a down event followed by an up and possibly a click.
void UiSystem::OnFrameStart() {
    auto* input = engine_.FindSystem<InputSystem>();
    if (!input) return;
    if (input->pointerDown()) {
        press_ = {};
        press_.active = true;
        press_.data.position = press_.data.pressPosition = input->pointerPressPosition();
        Graphic* hit = Raycast(press_.data.position);
        GameObject* target = hit ? &hit->gameObject() : nullptr;
        press_.pressed = target;
        press_.data.pointerPress = target;
        Component* owner = nullptr;
        if (auto* down = FindHandler<IPointerDownHandler>(target, &owner)) {
            press_.down = owner;
            down->OnPointerDown(press_.data);
        }
        // The target is read back through the handle rather than from `target`, because
        // OnPointerDown has just run code that may have destroyed the object. `owner` is cleared
        // before each search since FindHandler writes it only on success.
        owner = nullptr;
        if (FindHandler<IPointerClickHandler>(press_.pressed.Get(), &owner)) press_.click = owner;
        owner = nullptr;
        if (FindHandler<IDragHandler>(press_.pressed.Get(), &owner)) press_.drag = owner;
    }
    if (!press_.active) return;
    if (input->pointerMoved() && input->pointerHeld()) {
        Vector2 now = input->pointerPosition();
        // The delta needs the previous position, so it is taken before the overwrite: from (100,
        // 50) to (110, 45) gives (10, -5).
        press_.data.delta = now - press_.data.position;
        press_.data.position = now;
        if (Component* c = press_.drag.Get()) {
            if (!press_.dragging) {
                press_.dragging = press_.data.dragging = true;
                if (auto* begin = dynamic_cast<IBeginDragHandler*>(c)) begin->OnBeginDrag(press_.data);
            }
            // The handle is fetched again because OnBeginDrag may have changed what it refers to.
            // The first move of a drag sends both the begin and the drag event.
            if (auto* drag = dynamic_cast<IDragHandler*>(press_.drag.Get())) drag->OnDrag(press_.data);
        }
    }
    if (input->pointerUp()) {
        press_.data.position = input->pointerPosition();
        press_.data.delta = Vector2::zero();
        // The up event goes to the component that took the down event, wherever the pointer is
        // now. Once a drag has begun, the release ends the drag and gives no click.
        if (auto* up = dynamic_cast<IPointerUpHandler*>(press_.down.Get())) up->OnPointerUp(press_.data);
        if (press_.dragging) {
            if (auto* end = dynamic_cast<IEndDragHandler*>(press_.drag.Get())) end->OnEndDrag(press_.data);
        } else if (Component* click = press_.click.Get()) {
            // A click lands only when released over the object that took the press.
            Graphic* hit = Raycast(press_.data.position);
            Component* owner = nullptr;
            if (hit) FindHandler<IPointerClickHandler>(&hit->gameObject(), &owner);
            // Handlers are compared, not graphics, so pressing a button's label and releasing on
            // its background still clicks.
            if (owner == click)
                if (auto* handler = dynamic_cast<IPointerClickHandler*>(click))
                    handler->OnPointerClick(press_.data);
        }
        // With press_ inactive again, later frames return early until the next press.
        press_ = {};
    }
}

void UiSystem::OnComponentAdded(Component& component) {
    // A canvas added or removed can change which canvas is a root, and so the rectangles below.
    if (dynamic_cast<Canvas*>(&component)) layout_.QueueTree(component.transform());
    if (dynamic_cast<ContentSizeFitter*>(&component) || dynamic_cast<LayoutGroup*>(&component))
        layout_.Track(component);
}

void UiSystem::OnComponentRemoved(Component& component) {
    if (dynamic_cast<Canvas*>(&component)) layout_.QueueTree(component.transform());
}

}  // namespace engine
