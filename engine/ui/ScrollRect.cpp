/*
 * Scrolls a content rectangle by converting between its anchored position and a 0..1 position on
 * each axis. Drags enter through ScrollBy and scrollbar listeners through SetNormalized; after a
 * move, Changed copies the position to the scrollbars and raises onValueChanged. The syncing_ flag
 * keeps that copy from coming back as another scroll.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return dynamic_cast<RectTransform*>(&transform());
}

float ScrollRect::Normalized(int axis) const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return 0.0f;
    Rect view = v->rect();
    Rect content = c->RectInSpaceOf(*v);
    float viewMin = axis == 0 ? view.xMin() : view.yMin();
    float contentMin = axis == 0 ? content.xMin() : content.yMin();
    float hidden = (axis == 0 ? content.width - view.width : content.height - view.height);
    // Content that fits leaves nothing to divide by, so the result is 1 if it starts before the
    // view does, otherwise 0.
    if (hidden <= 0.0f) return viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -50 to 250, hidden is 200 and the result is 50 /
    // 200 = 0.25.
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v || std::isnan(value)) return;
    if (movementType_ == MovementType::Clamped) value = Mathf::Clamp01(value);
    Rect view = v->rect();
    Rect content = c->RectInSpaceOf(*v);
    float hidden = axis == 0 ? content.width - view.width : content.height - view.height;
    float viewMin = axis == 0 ? view.xMin() : view.yMin();
    float contentMin = axis == 0 ? content.xMin() : content.yMin();
    float target = viewMin - value * hidden;
    Vector2 p = c->anchoredPosition();
    // Only the difference is added, because target is in viewport space while anchoredPosition has
    // its own origin.
    p[axis] += target - contentMin;
    if (std::fabs(p[axis] - c->anchoredPosition()[axis]) < 1e-6f) return;
    c->SetAnchoredPosition(p);
    Changed();
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::ClampContent() {
    if (movementType_ != MovementType::Clamped) return;
    for (int axis = 0; axis < 2; ++axis) {
        float n = Normalized(axis);
        if (n < 0.0f || n > 1.0f) SetNormalized(axis, Mathf::Clamp01(n));
    }
}

void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* c = content();
    if (!c) return;
    if (!horizontal_) delta.x = 0.0f;
    if (!vertical_) delta.y = 0.0f;
    if (delta == Vector2::zero()) return;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    ClampContent();
    Changed();
}

void ScrollRect::Changed() {
    // A stepped scrollbar rounds what it is given: with 3 steps 0.4 becomes 0.5, and without the
    // flag its listener would move the content there.
    syncing_ = true;
    if (Scrollbar* h = horizontalScrollbar_.Get()) h->SetValue(Mathf::Clamp01(horizontalNormalizedPosition()));
    if (Scrollbar* v = verticalScrollbar_.Get()) v->SetValue(Mathf::Clamp01(verticalNormalizedPosition()));
    syncing_ = false;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    horizontalScrollbar_ = s;
    if (s)
        (void)s->onValueChanged.AddListener(*this, [this, h = Handle<Scrollbar>(s)](float v) {
            // The listener stays on a replaced scrollbar, so it acts only while its own handle is
            // the current one.
            if (!syncing_ && horizontalScrollbar_ == h) SetHorizontalNormalizedPosition(v);
        });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    verticalScrollbar_ = s;
    if (s)
        (void)s->onValueChanged.AddListener(*this, [this, h = Handle<Scrollbar>(s)](float v) {
            if (!syncing_ && verticalScrollbar_ == h) SetVerticalNormalizedPosition(v);
        });
}

void ScrollRect::OnBeginDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnDrag(PointerEventData& d) {
    // Converts pointer movement to canvas units: a delta of 30 at scale 1.5 moves the content by
    // 20.
    float scale = viewport() ? viewport()->scaleFactor() : 1.0f;
    ScrollBy(d.delta / scale);
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

}  // namespace engine
