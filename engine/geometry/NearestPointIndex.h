#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// A k-d tree over a fixed array of points: built once, it answers which point lies
// nearest (straight-line distance) to a query point. It keeps its own copy of the points.
class NearestPointIndex {
public:
    NearestPointIndex();
    explicit NearestPointIndex(std::vector<Vector3> points);
    ~NearestPointIndex();
    NearestPointIndex(NearestPointIndex&&) noexcept;
    NearestPointIndex& operator=(NearestPointIndex&&) noexcept;

    bool empty() const { return points_.empty(); }
    const std::vector<Vector3>& points() const { return points_; }
    // The index of the nearest point, -1 when there are none (or the query is not finite).
    int Nearest(Vector3 query) const;

private:
    struct Tree;
    std::vector<Vector3> points_;
    std::unique_ptr<Tree> tree_;
};

// Which triangles of a triangle list use each vertex, in triangle order.
class VertexTriangleIndex {
public:
    VertexTriangleIndex() = default;
    // `triangles` holds three vertex indices a triangle; indices outside 0..vertexCount-1
    // are skipped, and a triangle naming one vertex twice is listed once for it.
    VertexTriangleIndex(int vertexCount, const std::vector<int>& triangles);

    // The triangles (by triangle number) that use vertex `vertex`; none for an unknown one.
    const std::vector<int>& TrianglesOf(int vertex) const;
    int vertexCount() const { return static_cast<int>(byVertex_.size()); }

private:
    std::vector<std::vector<int>> byVertex_;
};

class Mesh;

// The closest point of a triangle mesh to a query point, as a road search wants it: the
// nearest vertex through the k-d tree, then the closest point of every triangle that uses
// that vertex. Cheap per query, and exact wherever the mesh's triangles are even in size;
// long thin triangles can make it answer a farther point than the true closest one.
class MeshPointSearch {
public:
    struct Result {
        bool found = false;
        Vector3 point;
        float sqrDistance = 0.0f;
        // The nearest vertex, and how many triangles it belongs to (0: the point is the
        // vertex itself).
        int vertex = -1;
        int triangles = 0;
    };

    MeshPointSearch() = default;
    explicit MeshPointSearch(const Mesh& mesh);

    bool empty() const { return kd_.empty(); }
    // In the mesh's own space.
    Result Closest(Vector3 query) const;
    // Every triangle tried, for measuring how far the heuristic is from the truth; the
    // vertex itself when there are no triangles.
    Result ClosestBruteForce(Vector3 query) const;

    const NearestPointIndex& kd() const { return kd_; }
    const VertexTriangleIndex& vt() const { return vt_; }

private:
    std::vector<int> triangles_;
    NearestPointIndex kd_;
    VertexTriangleIndex vt_;
};

}  // namespace engine
