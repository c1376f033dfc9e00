/*
 * Stores a local pose per object and works out world values on demand by walking the parent_ links
 * to the root, so no world pose is cached. World setters turn their input into a local value
 * through the parent's inverse, then end in BumpPose, which raises the change counters and calls
 * OnPoseChanged. The position, rotation and scale setters refuse non-finite input with a logged
 * error and leave that value as it was. SetParent ties the pieces together: it relinks the tree,
 * rewrites the local pose if the world one must stay, and then passes on scene and active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A repeated call with the same parent changes nothing: sibling order stays and no hook runs.
    if (parent == parent_) return;
    if (parent && !parent->alive()) {
        Debug::LogError("Can't parent '" + gameObject().name() + "' to a destroyed object");
        return;
    }
    // Starting at the new parent itself also catches an object being parented to itself. A cycle
    // would make each walk up parent_ endless.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            Debug::LogError("Can't parent '" + gameObject().name() + "' under its own descendant");
            return;
        }
    }
    Transform* old = parent_;
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // Must be read before parent_ changes, because these values are computed through the old
    // chain.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (old) std::erase(old->children_, this);
    parent_ = parent;
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(worldPos);
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent->rotation()) * worldRot);
            // Dividing by the new parent's scale keeps the world size: 6 under a parent scaled 2
            // becomes 3 locally. An axis the parent flattens to zero can't be undone, so it gets 0
            // instead of a division by zero.
            Vector3 ps = parent->lossyScale();
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                           ps.z != 0 ? worldScale.z / ps.z : 0.0f};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    BumpPose();
    // chainVersion() is a sum and can repeat across a move: version 5 under a parent at 3 gives 8,
    // and after the bump 6 under a parent at 2 gives 8 again. This counter tells the two apart.
    ++hierarchyEpoch_;
    GameObject::TreeChanged();
    // The object joins as the last sibling and its subtree takes the parent's scene. Moving to the
    // root leaves the scene handle as it is.
    if (parent) {
        parent->children_.push_back(this);
        gameObject().SetSceneRecursive(parent->gameObject().sceneHandle_);
    }
    OnParentChanged(old, worldPositionStays);

    // Comparing the state on both sides of the recompute means Lifecycle hears only of a real
    // change, not of each move.
    GameObject& o = gameObject();
    bool before = o.activeInHierarchy();
    o.RecomputeActiveInHierarchy();
    if (before != o.activeInHierarchy()) Lifecycle::HierarchyActiveChanged(o, o.activeInHierarchy());
}

namespace {
bool Finite(Vector3 v) { return v.IsFinite(); }
// Dot(q, q) is the squared length. One shorter than about 1e-6 has no usable direction to
// normalize, so it is refused like NaN.
bool Finite(Quaternion q) { return q.IsFinite() && Quaternion::Dot(q, q) > 1e-12f; }
void RefusePose(const Transform& t, const char* what) {
    Debug::LogError(std::string("Refused a non-finite ") + what + " for '" + t.gameObject().name() + "'");
}
}  // namespace

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
    if (!Finite(position)) return RefusePose(*this, "position");
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    BumpPose();
}

// Ancestors multiply from the left, nearest first, giving root * ... * parent * local. Quaternion
// products don't commute, so the order matters.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion rotation) {
    if (!Finite(rotation)) return RefusePose(*this, "rotation");
    rotation = Quaternion::Normalize(rotation);
    localRotation_ =
        parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * rotation) : rotation;
    BumpPose();
}

// Two independent writes: if one value is refused the other still applies, and OnPoseChanged runs
// once for each accepted value.
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetLocalPosition(Vector3 position) {
    if (!Finite(position)) return RefusePose(*this, "local position");
    localPosition_ = position;
    BumpPose();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (!Finite(rotation)) return RefusePose(*this, "local rotation");
    localRotation_ = Quaternion::Normalize(rotation);
    BumpPose();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (!Finite(scale)) return RefusePose(*this, "local scale");
    localScale_ = scale;
    BumpPose();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetLocalPosition(position);
    SetLocalRotation(rotation);
}

// Scale, then rotate, then move, then hand the result to the parent. Without rotation, x = 1 at
// scale 2 and position 5 becomes 7.
Vector3 Transform::TransformPoint(Vector3 point) const {
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, point);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the ancestors first, then this object's position, rotation and
// scale. A zero scale axis yields 0, since its coordinate can't be recovered.
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(point) : point;
    p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0.0f, localScale_.y != 0 ? p.y / localScale_.y : 0.0f,
            localScale_.z != 0 ? p.z / localScale_.z : 0.0f};
}

Vector3 Transform::TransformVector(Vector3 vector) const {
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, vector);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    Vector3 v = parent_ ? parent_->InverseTransformVector(vector) : vector;
    v = Quaternion::Inverse(localRotation_) * v;
    return {localScale_.x != 0 ? v.x / localScale_.x : 0.0f, localScale_.y != 0 ? v.y / localScale_.y : 0.0f,
            localScale_.z != 0 ? v.z / localScale_.z : 0.0f};
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + translation);
    } else {
        // TransformDirection applies no scale, so the distance moved is in world units even under
        // a scaled parent.
        SetPosition(position() + TransformDirection(translation));
    }
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    Vector3 p = position();
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 dir = worldPosition - position();
    // A target within about 1e-6 units gives no direction to face, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Descends one name per round and takes the first child that matches, without going back: if two
// children are called "A" and only the second holds "B", "A/B" gives null. An empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts at this transform, so an object counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Removing first makes the clamp use the remaining count: among 3 siblings, index 3 becomes 2,
    // which inserts at the end.
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    GameObject::TreeChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

std::string Transform::GetPath() const {
    std::string path = gameObject().name();
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace engine
