/*
 * Answers closest-point queries on a mesh in two stages: a k-d tree finds the nearest vertex, then
 * the triangles listed for that vertex are measured exactly. The tree reads the points through a
 * pointer to the owning index's vector, so the two must move together. The mesh search copies the
 * triangle list and the vertices when built, so later changes to the mesh do not reach it. A
 * brute-force query over the same data gives the reference answer.
 */
#include "engine/geometry/NearestPointIndex.h"

#include <cstdint>
#include <limits>
#include <nanoflann.hpp>

#include "engine/geometry/ClosestPoint.h"
#include "engine/physics/Mesh.h"

namespace engine {

namespace {

// The point array as nanoflann reads it.
struct PointCloud {
    const std::vector<Vector3>* points = nullptr;
    std::size_t kdtree_get_point_count() const { return points->size(); }
    float kdtree_get_pt(std::size_t index, std::size_t dim) const {
        return (*points)[index][static_cast<int>(dim)];
    }
    // Returning false makes nanoflann compute the bounding box from the points itself.
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};

using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, PointCloud>,
                                                   PointCloud, 3, std::uint32_t>;

constexpr std::size_t kLeafSize = 10;
// A squared distance: a triangle point 10,000 units away or farther is not taken, and Closest
// falls back to the vertex.
constexpr float kSearchStart = 1e8f;

}  // namespace

// The tree keeps a reference to cloud, so cloud must be declared first to be constructed first,
// and a Tree must stay at one address. Holding it by unique_ptr ensures that when the index moves.
struct NearestPointIndex::Tree {
    PointCloud cloud;
    KdTree tree;
    explicit Tree(const std::vector<Vector3>& points)
        : cloud{&points}, tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(kLeafSize)) {}
};

NearestPointIndex::NearestPointIndex() = default;

NearestPointIndex::NearestPointIndex(std::vector<Vector3> points) : points_(std::move(points)) {
    // With no points there is no tree, which Nearest reads as no answer.
    if (!points_.empty()) tree_ = std::make_unique<Tree>(points_);
}

NearestPointIndex::~NearestPointIndex() = default;

// The tree points at the vector's buffer, which a move of the vector keeps.
NearestPointIndex::NearestPointIndex(NearestPointIndex&& other) noexcept
    : points_(std::move(other.points_)), tree_(std::move(other.tree_)) {
    // The cloud holds the address of the vector object, not of its buffer, so it must be pointed
    // at the new owner's member.
    if (tree_) tree_->cloud.points = &points_;
}

NearestPointIndex& NearestPointIndex::operator=(NearestPointIndex&& other) noexcept {
    points_ = std::move(other.points_);
    tree_ = std::move(other.tree_);
    if (tree_) tree_->cloud.points = &points_;
    return *this;
}

int NearestPointIndex::Nearest(Vector3 query) const {
    // The tree is also null after this index has been moved from.
    if (!tree_ || !query.IsFinite()) return -1;
    std::uint32_t index = 0;
    float sqrDistance = 0.0f;
    const float q[3] = {query.x, query.y, query.z};
    if (tree_->tree.knnSearch(q, 1, &index, &sqrDistance) == 0) return -1;
    return static_cast<int>(index);
}

// Inverts the triangle list: triangles 0,1,2 and 2,1,3 give vertex 1 the list {0, 1} and vertex 3
// the list {1}. Indices left over after the last full triple are ignored.
VertexTriangleIndex::VertexTriangleIndex(int vertexCount, const std::vector<int>& triangles)
    : byVertex_(static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0)) {
    const int count = static_cast<int>(triangles.size() / 3);
    for (int t = 0; t < count; ++t) {
        for (int k = 0; k < 3; ++k) {
            int v = triangles[static_cast<std::size_t>(t * 3 + k)];
            if (v < 0 || v >= vertexCount) continue;
            auto& list = byVertex_[static_cast<std::size_t>(v)];
            // Triangles are visited in rising order, so a repeat within one triangle can only be
            // the last entry: 4,4,7 is listed once for vertex 4.
            if (list.empty() || list.back() != t) list.push_back(t);
        }
    }
}

const std::vector<int>& VertexTriangleIndex::TrianglesOf(int vertex) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> none;
    if (vertex < 0 || vertex >= vertexCount()) return none;
    return byVertex_[static_cast<std::size_t>(vertex)];
}

MeshPointSearch::MeshPointSearch(const Mesh& mesh)
    : triangles_(mesh.triangles()), kd_(mesh.vertices()), vt_(mesh.vertexCount(), mesh.triangles()) {}

namespace {

// The closest point of triangle `t`, or false when one of its indices is out of range.
bool TrianglePoint(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, int t,
                   Vector3 query, Vector3& out) {
    int idx[3];
    for (int k = 0; k < 3; ++k) {
        idx[k] = triangles[static_cast<std::size_t>(t * 3 + k)];
        // A bad index rejects the whole triangle and leaves out unwritten.
        if (idx[k] < 0 || idx[k] >= static_cast<int>(vertices.size())) return false;
    }
    out = ClosestPointOnTriangle(query, vertices[static_cast<std::size_t>(idx[0])],
                                 vertices[static_cast<std::size_t>(idx[1])],
                                 vertices[static_cast<std::size_t>(idx[2])]);
    return true;
}

}  // namespace

// Nearest supplies the vertex and TrianglesOf its candidates; the smallest squared distance wins,
// and the earlier triangle keeps a tie. An empty index or a non-finite query returns with found
// false.
MeshPointSearch::Result MeshPointSearch::Closest(Vector3 query) const {
    Result result;
    result.vertex = kd_.Nearest(query);
    if (result.vertex < 0) return result;
    const auto& vertices = kd_.points();
    const auto& around = vt_.TrianglesOf(result.vertex);
    // Counts the listed triangles, including those skipped below for a bad index.
    result.triangles = static_cast<int>(around.size());
    float best = kSearchStart;
    for (int t : around) {
        Vector3 p;
        if (!TrianglePoint(vertices, triangles_, t, query, p)) continue;
        float sq = (p - query).sqrMagnitude();
        if (sq < best) {
            best = sq;
            result.point = p;
            result.found = true;
        }
    }
    if (!result.found) {
        // A vertex that no triangle uses: the vertex is the nearest road there is.
        result.point = vertices[static_cast<std::size_t>(result.vertex)];
        result.found = true;
        best = (result.point - query).sqrMagnitude();
    }
    result.sqrDistance = best;
    return result;
}

// Tries all triangles first, then the vertices that no triangle lists, so loose points compete as
// they do in Closest. The vertex field is set only when such a loose vertex wins; it stays -1 when
// a triangle does.
MeshPointSearch::Result MeshPointSearch::ClosestBruteForce(Vector3 query) const {
    Result result;
    const auto& vertices = kd_.points();
    if (vertices.empty()) return result;
    float best = std::numeric_limits<float>::max();
    const int count = static_cast<int>(triangles_.size() / 3);
    for (int t = 0; t < count; ++t) {
        Vector3 p;
        if (!TrianglePoint(vertices, triangles_, t, query, p)) continue;
        float sq = (p - query).sqrMagnitude();
        if (sq < best) {
            best = sq;
            result.point = p;
            result.found = true;
        }
    }
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        if (!vt_.TrianglesOf(static_cast<int>(v)).empty()) continue;
        float sq = (vertices[v] - query).sqrMagnitude();
        if (sq < best) {
            best = sq;
            result.point = vertices[v];
            result.vertex = static_cast<int>(v);
            result.found = true;
        }
    }
    result.sqrDistance = best;
    return result;
}

}  // namespace engine
