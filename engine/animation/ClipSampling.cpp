/*
 * Evaluates a clip's curves at one time and writes the results to the objects their paths name.
 * SampleClipCurves walks the curves in runs of neighbours with the same path, so a run costs one
 * object lookup. Position, rotation and scale axes gather in a Pose that is applied after the run,
 * while alpha values go to their component as they are met. Nothing is remembered between calls:
 * what is already in place is read back from the object.
 */
#include "engine/animation/ClipSampling.h"

#include <array>
#include <cmath>
#include <optional>
#include <type_traits>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

using Components = std::array<std::optional<float>, 3>;

// Tests whether an axis has a curve, not its value, so an axis animated to 0 still counts.
bool Any(const Components& c) { return c[0] || c[1] || c[2]; }

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Axes without a curve keep their current value: (1, 2, 3) with only y animated to 5 becomes (1,
// 5, 3).
Vector3 Override(Vector3 v, const Components& c) {
    if (c[0]) v.x = *c[0];
    if (c[1]) v.y = *c[1];
    if (c[2]) v.z = *c[2];
    return v;
}

// One object's curves, applied together: the Euler angles of a rotation are set as one, so
// that two animated axes never read each other back through a quaternion.
struct Pose {
    Components position;
    Components rotation;
    Components scale;

    void Apply(Transform& target) const {
        if (Any(position)) {
            Vector3 now = target.localPosition();
            if (Vector3 next = Override(now, position); !Same(next, now)) target.SetLocalPosition(next);
        }
        if (Any(rotation)) {
            // Angles read back through the rotation differ in their last bits (and 360 reads
            // back as 0): an axis within a thousandth of a degree is in place.
            Vector3 now = target.localEulerAngles();
            bool moved = false;
            for (int axis = 0; axis < 3; ++axis) {
                const std::optional<float>& wanted = rotation[static_cast<std::size_t>(axis)];
                // DeltaAngle takes the short way round, so 359.9995 against a wanted 0 differs by
                // 0.0005 and does not count as moved.
                if (wanted && std::abs(Mathf::DeltaAngle(now[axis], *wanted)) > 1e-3f) moved = true;
            }
            // One moved axis sets all three: animated ones straight from their curves, the others
            // from the angles read back.
            if (moved) target.SetLocalEulerAngles(Override(now, rotation));
        }
        if (Any(scale)) {
            Vector3 now = target.localScale();
            if (Vector3 next = Override(now, scale); !Same(next, now)) target.SetLocalScale(next);
        }
    }
};

template <class T>
void SetAlpha(GameObject& object, float value, std::string_view path, std::string_view what,
              const std::function<void(std::string_view, std::string_view)>& missing) {
    T* target = object.GetComponent<T>();
    if (!target) {
        missing(path, what);
        return;
    }
    // Resolved at compile time, since the two component types offer different getters; the branch
    // not taken need not compile for T.
    if constexpr (std::is_same_v<T, CanvasGroup>) {
        if (target->alpha() != value) target->SetAlpha(value);
    } else {
        if (target->color().a != value) target->SetAlpha(value);
    }
}

}  // namespace

void SampleClipCurves(const AnimationClip& clip, float time, GameObject& root,
                      const std::function<void(std::string_view path, std::string_view what)>& missing) {
    const auto& curves = clip.curves();
    std::size_t first = 0;
    while (first < curves.size()) {
        const std::string& path = curves[first].path;
        std::size_t end = first;
        while (end < curves.size() && curves[end].path == path) ++end;
        Transform* target = path.empty() ? &root.transform() : root.transform().Find(path);
        if (!target) {
            missing(path, "object");
            // A missing object is reported once for the run and its curves are passed over; moving
            // first on is what lets the loop end.
            first = end;
            continue;
        }
        Pose pose;
        // If two curves of a run drive the same axis, the later one wins.
        for (std::size_t i = first; i < end; ++i) {
            const float value = curves[i].curve.Evaluate(time);
            switch (curves[i].property) {
                case AnimatedProperty::LocalPositionX:
                    pose.position[0] = value;
                    break;
                case AnimatedProperty::LocalPositionY:
                    pose.position[1] = value;
                    break;
                case AnimatedProperty::LocalPositionZ:
                    pose.position[2] = value;
                    break;
                case AnimatedProperty::LocalRotationX:
                    pose.rotation[0] = value;
                    break;
                case AnimatedProperty::LocalRotationY:
                    pose.rotation[1] = value;
                    break;
                case AnimatedProperty::LocalRotationZ:
                    pose.rotation[2] = value;
                    break;
                case AnimatedProperty::LocalScaleX:
                    pose.scale[0] = value;
                    break;
                case AnimatedProperty::LocalScaleY:
                    pose.scale[1] = value;
                    break;
                case AnimatedProperty::LocalScaleZ:
                    pose.scale[2] = value;
                    break;
                case AnimatedProperty::CanvasGroupAlpha:
                    // An object without the component loses only this curve; its transform axes
                    // are still applied below.
                    SetAlpha<CanvasGroup>(target->gameObject(), value, path, "canvas group", missing);
                    break;
                case AnimatedProperty::GraphicAlpha:
                    SetAlpha<Graphic>(target->gameObject(), value, path, "graphic", missing);
                    break;
            }
        }
        pose.Apply(*target);
        first = end;
    }
}

}  // namespace engine
