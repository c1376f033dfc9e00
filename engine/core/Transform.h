#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Where an object sits in the hierarchy, and its pose: a local position, rotation and
// scale relative to the parent, and the world pose they compose to. Every object has
// exactly one.
class Transform : public Component {
public:
    // World pose.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // World Euler angles in degrees, each read back in 0..360.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the hierarchy (exact without rotated non-uniform scale).
    Vector3 lossyScale() const;

    // Pose relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    // The object's axes in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    // Turns the object so that its axis points along `direction`.
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }
    void SetUp(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::up(), direction)); }
    void SetRight(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::right(), direction)); }

    // Local to world and back: points take position, rotation and scale; directions only
    // rotation; vectors rotation and scale.
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    Vector3 TransformVector(Vector3 vector) const;
    Vector3 InverseTransformVector(Vector3 vector) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // Rotates by Euler angles (Z, then X, then Y) about the local or the world axes.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(float xDeg, float yDeg, float zDeg, Space relativeTo = Space::Self) {
        Rotate(Vector3(xDeg, yDeg, zDeg), relativeTo);
    }
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    // Points forward at the target with up as close to `worldUp` as it can be.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Bumped by every pose change anywhere; lets systems skip re-reading unchanged poses.
    static std::uint64_t poseEpoch() { return poseEpoch_; }
    // Changes whenever this transform's world pose may have changed (its own pose or an
    // ancestor's); compare together with hierarchyEpoch().
    std::uint64_t chainVersion() const {
        std::uint64_t v = 0;
        for (const Transform* t = this; t; t = t->parent_) v += t->version_;
        return v;
    }
    // Bumped by every re-parenting anywhere.
    static std::uint64_t hierarchyEpoch() { return hierarchyEpoch_; }

    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (or to the root with null). Refuses cycles. With
    // `worldPositionStays` the world pose is kept (the local pose changes); otherwise the
    // local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a slash-separated path of names ("Panel/Button").
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // The object's path from its root, e.g. "Canvas/Panel/Button".
    std::string GetPath() const;

protected:
    // Called after the parent changed, for pose bookkeeping in derived parts.
    virtual void OnParentChanged(Transform* /*oldParent*/, bool /*worldPositionStays*/) {}
    // Called after every write of the local pose (and after a re-parenting), for derived
    // parts that keep state derived from it.
    virtual void OnPoseChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    void BumpPose() {
        ++poseEpoch_;
        ++version_;
        OnPoseChanged();
    }
    static inline std::uint64_t poseEpoch_ = 0;
    static inline std::uint64_t hierarchyEpoch_ = 0;
    std::uint64_t version_ = 0;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
