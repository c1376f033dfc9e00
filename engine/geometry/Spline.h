#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// A path through control points, kept in the object's local space. What the game asks of
// it is the list of points in world space, in order.
class Spline : public Component {
public:
    const std::vector<Vector3>& localControlPoints() const { return points_; }
    void SetLocalControlPoints(std::vector<Vector3> points) { points_ = std::move(points); }
    int controlPointCount() const { return static_cast<int>(points_.size()); }

    // The control points through the object's transform, in order.
    std::vector<Vector3> WorldControlPoints() const;

private:
    std::vector<Vector3> points_;
};

}  // namespace engine
