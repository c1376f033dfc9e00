/*
 * Computes UI rectangles from anchors, pivot, size delta and anchored position, and keeps the
 * transform's local position in step with them. Sizes and places are worked out on demand by
 * walking up the parents to a root canvas, whose rectangle comes from its canvas size. Data flows
 * both ways: WritePose turns the fields into a local position, while Adopt turns a local position
 * written by other code back into an anchored position. Both rely on written_, the last position
 * known to agree with the fields. Screen and cross-canvas queries build on these values and the
 * root canvas's scale factor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutPass.h"

namespace engine {

namespace {

const RectTransform* ParentRect(const Transform& t) { return dynamic_cast<const RectTransform*>(t.parent()); }

// A canvas at the root of the UI (not inside another canvas) takes the screen.
const Canvas* OwnRootCanvas(const RectTransform& r) {
    const Canvas* c = r.gameObject().GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

// The layout pass of the running engine's UI, if the UI has started.
LayoutPass* RunningLayout() {
    // Null before the UI has started; callers then queue nothing, and the first pass picks the
    // rectangle up.
    Engine* engine = Engine::TryCurrent();
    UiSystem* ui = engine ? engine->FindSystem<UiSystem>() : nullptr;
    return ui ? &ui->layout() : nullptr;
}

}  // namespace

RectTransform::RectTransform() { QueueForLayout(); }

void RectTransform::QueueForLayout() {
    if (queued_) return;
    if (LayoutPass* pass = RunningLayout()) pass->Queue(*this);
}

void RectTransform::OnPoseChanged() {
    // A pose written from outside is taken over (or, on a root canvas, undone) by the next pass.
    if (!syncing_) QueueForLayout();
}

// Moves the lower left corner and leaves the upper right in place. With pivot 0.5, size delta 100
// and anchored position 0, the offset is -50; setting -70 gives size delta 120 and anchored
// position -10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Change([&] {
        Vector2 offset = v - offsetMin();
        sizeDelta_ -= offset;
        anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    });
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Change([&] {
        Vector2 offset = v - offsetMax();
        sizeDelta_ += offset;
        // Weighted by the pivot, not its complement as in SetOffsetMin, because here the lower
        // left corner must stay.
        anchoredPosition_ += Vector2::Scale(offset, pivot_);
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Change([&] {
        int i = axis == Axis::Horizontal ? 0 : 1;
        Vector2 parentSize = parentRect().size();
        // Solves the size formula in rect() for the size delta: in a parent 800 wide with anchors
        // 0 to 1, a size of 300 needs -500.
        sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    });
}

void RectTransform::StretchToParent() {
    Change([&] {
        anchorMin_ = Vector2::zero();
        anchorMax_ = Vector2::one();
        anchoredPosition_ = Vector2::zero();
        sizeDelta_ = Vector2::zero();
    });
}

// Only a local position that differs from written_ counts as an outside move, so a parent's resize
// alone does not alter the anchored position. If the fields put x at 40 and other code wrote 55,
// the anchored position grows by 15. Getters call this too, hence const with mutable fields.
void RectTransform::Adopt() const {
    if (!alive() || OwnRootCanvas(*this)) return;
    Vector3 local = localPosition();
    if (local.x == written_.x && local.y == written_.y) return;
    anchoredPosition_ += Vector2(local.x, local.y) - RawLocalPosition2D();
    written_ = local;
}

void RectTransform::SyncPose() {
    if (!alive()) return;
    // While this is set, OnPoseChanged ignores pose changes, so our own writes do not queue the
    // rectangle again.
    syncing_ = true;
    WritePose();
    syncing_ = false;
}

void RectTransform::WritePose() {
    if (const Canvas* c = OwnRootCanvas(*this)) {
        // Only a canvas at the top of the hierarchy stands on the screen itself.
        if (parent()) return;
        float scale = c->scaleFactor();
        Vector3 centre(static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f,
                       localPosition().z);
        if (localPosition() != centre) SetLocalPosition(centre);
        if (localScale() != Vector3(scale, scale, scale)) SetLocalScale(Vector3(scale, scale, scale));
        // Recorded here too, so that if this stops being a root canvas, Adopt does not mistake the
        // screen centre for an outside move.
        written_ = localPosition();
        return;
    }
    // Has to precede the computation, or a position written from outside would be overwritten
    // instead of taken over.
    Adopt();
    Vector2 p = RawLocalPosition2D();
    Vector3 local = localPosition();
    if (local.x != p.x || local.y != p.y) SetLocalPosition(Vector3(p.x, p.y, local.z));
    // Read back from the transform, because Adopt compares x and y exactly.
    written_ = localPosition();
}

// Recording the current position in written_ makes the Adopt inside SyncPose see no move, so the
// pose is then rewritten from the anchors in the new parent.
void RectTransform::OnParentChanged(Transform*, bool worldPositionStays) {
    // Kept in place on the screen: the new local position is adopted; otherwise the
    // anchored position stays and the local position follows it.
    if (!worldPositionStays) written_ = localPosition();
    if (worldPositionStays) Adopt();
    SyncPose();
    // Everything below now measures itself against other rectangles, and may have gained
    // or lost a canvas above it.
    if (LayoutPass* pass = RunningLayout()) pass->QueueTree(*this);
}

Rect RectTransform::parentRect() const {
    if (const Canvas* c = OwnRootCanvas(*this)) {
        Vector2 size = c->size();
        return Rect(-size.x / 2.0f, -size.y / 2.0f, size.x, size.y);
    }
    if (const RectTransform* p = ParentRect(*this)) return p->rect();
    return Rect();
}

Rect RectTransform::rect() const {
    if (const Canvas* c = OwnRootCanvas(*this)) {
        Vector2 size = c->size();
        return Rect(-size.x / 2.0f, -size.y / 2.0f, size.x, size.y);
    }
    // In an 800x600 parent, anchors (0,0) to (1,0) with size delta (-20,40) give 780x40, and a
    // centred pivot puts the lower left corner at (-390,-20).
    Vector2 parentSize = parentRect().size();
    Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::localPosition2D() const {
    Adopt();
    return RawLocalPosition2D();
}

// Leaves out Adopt, which itself calls this and would recurse.
Vector2 RectTransform::RawLocalPosition2D() const {
    if (OwnRootCanvas(*this)) return Vector2::zero();
    Rect p = parentRect();
    // The anchors' reference point moves with the pivot between the anchors.
    Vector2 anchorRef(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                      anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    // For a parent spanning -400 to 400 in x, anchors 0 to 1, pivot 0 and anchored position 10,
    // this gives -400 + 0 + 10 = -390.
    return p.position() + Vector2::Scale(anchorRef, p.size()) + anchoredPosition_;
}

void RectTransform::SetLocalPosition2D(Vector2 pos) {
    Change([&] { anchoredPosition_ += pos - RawLocalPosition2D(); });
}

// Adds up the pivots' places until a root canvas or a parent that is no RectTransform: a button at
// (10,-20) in a panel at (100,50) gives (110,30).
Vector2 RectTransform::canvasPosition() const {
    Vector2 sum;
    const Transform* t = this;
    while (t) {
        const auto* r = dynamic_cast<const RectTransform*>(t);
        if (!r) break;
        if (OwnRootCanvas(*r)) break;
        sum += r->localPosition2D();
        t = t->parent();
    }
    return sum;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = this; t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Unlike canvas(), takes the topmost canvas and counts disabled ones.
Canvas* RectTransform::rootCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

float RectTransform::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root ? root->scaleFactor() : 1.0f;
}

Rect RectTransform::screenRect() const {
    float scale = scaleFactor();
    Vector2 screenCentre(static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f);
    Rect r = rect();
    // On a 1920x1080 screen at scale 2, a pivot at (100,50) with a rect() corner at (-50,-20)
    // gives (960 + 50 * 2, 540 + 30 * 2) = (1060,600).
    Vector2 origin = screenCentre + (canvasPosition() + r.position()) * scale;
    return Rect(origin, r.size() * scale);
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    Rect r = screenRect();
    out[0] = {r.xMin(), r.yMin()};
    out[1] = {r.xMin(), r.yMax()};
    out[2] = {r.xMax(), r.yMax()};
    out[3] = {r.xMax(), r.yMin()};
}

Rect RectTransform::RectInSpaceOf(const RectTransform& other) const {
    // Under one root the scale cancels out, so canvas units can be subtracted directly.
    if (rootCanvas() == other.rootCanvas()) {
        Rect r = rect();
        return Rect(canvasPosition() - other.canvasPosition() + r.position(), r.size());
    }
    Rect mine = screenRect();
    Rect theirs = other.screenRect();
    float scale = other.scaleFactor();
    // The rect() corner is measured from the pivot, so taking it away leads back to the pivot on
    // screen: 1060 - (-50 * 2) = 1160.
    Vector2 otherPivot = theirs.position() - other.rect().position() * scale;
    return Rect((mine.position() - otherPivot) / scale, mine.size() / scale);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* /*camera*/, Vector2& localPoint) {
    const Canvas* root = rect.rootCanvas();
    // Leaves localPoint untouched. A rectangle without any canvas passes on, with scale 1.
    if (root && root->renderMode() == RenderMode::WorldSpace) return false;
    float scale = rect.scaleFactor();
    Rect screen = rect.screenRect();
    Vector2 pivotOnScreen = screen.position() - rect.rect().position() * scale;
    localPoint = (screenPoint - pivotOnScreen) / scale;
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect.rect();
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
