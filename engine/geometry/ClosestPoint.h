#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The point of triangle (a, b, c) closest to p.
//
// Over the triangle (p's projection strictly inside all three edges) the answer is that
// projection. Otherwise it is the nearest of the three edge points (p projected onto each
// edge and clamped to it); on equal squared distances the later edge (ab, ac, bc in that
// order) wins. A triangle whose normal is shorter than 1e-5 has no inside, and an edge
// shorter than 1e-5 projects to its start, so degenerate triangles still give a point.
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

// The point of the segment from `start` along `edge` closest to p; `start` for an edge
// shorter than 1e-5.
Vector3 ClosestPointOnEdge(Vector3 p, Vector3 start, Vector3 edge);

}  // namespace engine
