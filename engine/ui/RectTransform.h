#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Canvas;
class LayoutPass;

// The transform of a UI object: a rectangle placed in its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), a size delta and an anchored
// position (the pivot's offset from the anchors' reference point). A canvas's own
// rectangle is the screen (divided by its scale factor), centred on the screen.
//
// The layout is flat on purpose: rotation and scale do not enter the rectangles.
//
// The transform's local position is kept as the pivot's place in the parent's rectangle
// (and a root canvas sits at the screen's centre, scaled by its scale factor), so world
// positions of UI objects read in screen pixels. Moving the local position directly
// moves the anchored position with it.
class RectTransform : public Transform {
public:
    RectTransform();

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 anchoredPosition() const {
        Adopt();
        return anchoredPosition_;
    }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 pivot() const { return pivot_; }
    void SetAnchorMin(Vector2 v) { Change([&] { anchorMin_ = v; }); }
    void SetAnchorMax(Vector2 v) { Change([&] { anchorMax_ = v; }); }
    void SetAnchors(Vector2 min, Vector2 max) {
        Change([&] {
            anchorMin_ = min;
            anchorMax_ = max;
        });
    }
    void SetAnchoredPosition(Vector2 v) { Change([&] { anchoredPosition_ = v; }); }
    void SetSizeDelta(Vector2 v) { Change([&] { sizeDelta_ = v; }); }
    void SetPivot(Vector2 v) { Change([&] { pivot_ = v; }); }

    // Edges relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const {
        return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    enum class Axis { Horizontal, Vertical };
    // Makes the rectangle this wide (or high) whatever the anchors stretch.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches the rectangle over the whole parent.
    void StretchToParent();

    // The rectangle in its own space (the pivot at the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's space (the screen for a canvas root).
    Rect parentRect() const;
    // Where the pivot sits in the parent's space.
    Vector2 localPosition2D() const;
    // Places the pivot at `p` in the parent's space (by moving the anchored position).
    void SetLocalPosition2D(Vector2 p);
    // The pivot in the space of the root canvas.
    Vector2 canvasPosition() const;
    // This rectangle in `other`'s space (both under one root canvas, else through the screen).
    Rect RectInSpaceOf(const RectTransform& other) const;

    // The canvas that draws this (nearest enabled one), its root canvas, and the screen.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;
    float scaleFactor() const;
    Rect screenRect() const;
    Vector2 screenCenter() const { return screenRect().center(); }
    // Corners in screen pixels, anticlockwise from the bottom left.
    void GetScreenCorners(Vector2 out[4]) const;

    // Writes the rectangle's place into the transform's local pose. The layout pass does
    // this for every rectangle whose place may have changed since it last did.
    void SyncPose();

protected:
    void OnParentChanged(Transform* oldParent, bool worldPositionStays) override;
    void OnPoseChanged() override;

private:
    friend class LayoutPass;

    template <class F>
    void Change(F f) {
        Adopt();
        const Vector2 min = anchorMin_, max = anchorMax_, size = sizeDelta_, pivot = pivot_;
        f();
        SyncPose();
        // The rectangle itself is in place now; what sits in it follows in the next pass.
        if (!Same(min, anchorMin_) || !Same(max, anchorMax_) || !Same(size, sizeDelta_) || !Same(pivot, pivot_))
            QueueForLayout();
    }
    // Exactly equal (Vector2's == forgives rounding, which would leave children behind).
    static bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    // Asks the next layout pass to re-sync this rectangle (and, if its rectangle changed,
    // its children).
    void QueueForLayout();
    void WritePose();
    // Takes over a local position written to the transform directly.
    void Adopt() const;
    Vector2 RawLocalPosition2D() const;
    mutable Vector3 written_;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};

    // Layout bookkeeping: waiting in the pass's queue; inside SyncPose's own pose write;
    // the rectangle as the last pass left it (its children were synced against it).
    bool queued_ = false;
    bool syncing_ = false;
    Rect laidOutRect_;
};

class RectTransformUtility {
public:
    // A screen point in the rectangle's own space. False when the rectangle is not drawn
    // by a screen-space canvas.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace engine
