/*
 * Tests whether p projects inside the triangle and, if not, takes the nearest of three clamped
 * edge projections.
 */
#include "engine/geometry/ClosestPoint.h"

#include "engine/math/Mathf.h"

namespace engine {

// For start (0,0,0), edge (4,0,0) and p (6,3,0), along is 6, clamped to 4, giving (4,0,0).
Vector3 ClosestPointOnEdge(Vector3 p, Vector3 start, Vector3 edge) {
    float length = edge.magnitude();
    Vector3 direction = edge.normalized();
    float along = Mathf::Clamp(Vector3::Dot(p - start, direction), 0.0f, length);
    return start + direction * along;
}

Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 e3 = c - b;
    const Vector3 n = Vector3::Cross(e1, e2).normalized();
    const Vector3 pa = p - a;
    const Vector3 pb = p - b;
    // The normal flips with the winding, so either vertex order works. A zero normal makes each
    // product 0, which fails the strict tests and leads to the edges.
    if (Vector3::Dot(n, Vector3::Cross(e1, pa)) > 0.0f && Vector3::Dot(n, Vector3::Cross(pa, e2)) > 0.0f &&
        Vector3::Dot(n, Vector3::Cross(e3, pb)) > 0.0f)
        return p - n * Vector3::Dot(pa, n);

    const Vector3 onEdges[3] = {ClosestPointOnEdge(p, a, e1), ClosestPointOnEdge(p, a, e2),
                                ClosestPointOnEdge(p, b, e3)};
    Vector3 best = onEdges[0];
    float bestSq = (p - best).sqrMagnitude();
    for (int i = 1; i < 3; ++i) {
        float sq = (p - onEdges[i]).sqrMagnitude();
        if (sq <= bestSq) {
            bestSq = sq;
            best = onEdges[i];
        }
    }
    return best;
}

}  // namespace engine
