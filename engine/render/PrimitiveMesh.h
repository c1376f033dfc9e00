#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/Mesh.h"

namespace engine {

// Plain shapes for objects that have no designer mesh, centred on the origin, with the
// triangles' fronts facing out.
class PrimitiveMesh {
public:
    // A box of the given size.
    static std::shared_ptr<const Mesh> Box(Vector3 size);
    // A cylinder along the x axis (a wheel seen from the side), with `segments` sides (at least 3).
    static std::shared_ptr<const Mesh> CylinderX(float radius, float width, int segments = 24);
    // A capsule along the y axis: a cylinder of `height` overall with half-sphere ends.
    static std::shared_ptr<const Mesh> Capsule(float radius, float height, int segments = 16);
};

}  // namespace engine
