/*
 * Maps the local control points through the transform as it stands, so the result does not follow
 * later moves.
 */
#include "engine/geometry/Spline.h"

#include "engine/core/Transform.h"

namespace engine {

std::vector<Vector3> Spline::WorldControlPoints() const {
    std::vector<Vector3> world;
    world.reserve(points_.size());
    const Transform& t = transform();
    for (const Vector3& p : points_) world.push_back(t.TransformPoint(p));
    return world;
}

}  // namespace engine
