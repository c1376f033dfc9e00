/*
 * Compares the point and mesh searches with a plain scan over the same data, and pins down their
 * answers for empty, non-finite and odd input. The random engines have fixed seeds, so a failing
 * query comes back on the next run with the same library. Only the spline test uses the engine
 * fixture, because it makes a game object; the others work on plain values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/NearestPointIndex.h"
#include "engine/geometry/Spline.h"
#include "engine/physics/Mesh.h"
#include "tests/support/EngineTest.h"

using engine::Vector3;

namespace {

// The y draw is scaled to a tenth, so the cloud is a flat slab: size 100 gives x and z within 100
// of zero and y within 10. Each call moves the caller's generator on, so repeated calls give new
// points.
std::vector<Vector3> RandomPoints(std::mt19937& random, int count, float size) {
    std::uniform_real_distribution<float> d(-size, size);
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) points.emplace_back(d(random), d(random) * 0.1f, d(random));
    return points;
}

TEST(NearestPointIndex, AgreesWithBruteForce) {
    std::mt19937 random(7);
    std::vector<Vector3> points = RandomPoints(random, 2000, 100.0f);
    engine::NearestPointIndex index(points);
    for (int q = 0; q < 500; ++q) {
        // Queries reach 120 while the points stop at 100, so some of them lie outside the cloud.
        Vector3 query = RandomPoints(random, 1, 120.0f)[0];
        float best = 1e30f;
        for (const auto& p : points) best = std::fmin(best, (p - query).sqrMagnitude());
        int found = index.Nearest(query);
        ASSERT_GE(found, 0);
        // Distances are compared, not indices, so either of two equally near points passes.
        EXPECT_FLOAT_EQ((points[static_cast<std::size_t>(found)] - query).sqrMagnitude(), best);
    }
}

TEST(NearestPointIndex, EmptyOrNotFiniteFindsNothing) {
    engine::NearestPointIndex empty;
    EXPECT_EQ(empty.Nearest({0, 0, 0}), -1);
    engine::NearestPointIndex one({{1, 2, 3}});
    // A distant query still finds the single point: there is no cut-off distance.
    EXPECT_EQ(one.Nearest({100, 0, 0}), 0);
    EXPECT_EQ(one.Nearest({std::nanf(""), 0, 0}), -1);
}

TEST(NearestPointIndex, KeepsWorkingAfterAMove) {
    engine::NearestPointIndex index({{0, 0, 0}, {10, 0, 0}});
    engine::NearestPointIndex moved(std::move(index));
    EXPECT_EQ(moved.Nearest({9, 0, 0}), 1);
    engine::NearestPointIndex assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Nearest({1, 0, 0}), 0);
}

// Vertex 4 stands twice in triangle 2 but lists it once. Triangle 3 names vertex 9 of 5, and is
// still listed for its valid vertices 0 and 1.
TEST(VertexTriangleIndex, ListsEachTriangleOnceForEachOfItsVertices) {
    // Two triangles sharing an edge, one naming a vertex twice, one with a bad index.
    engine::VertexTriangleIndex vt(5, {0, 1, 2, 1, 3, 2, 4, 4, 0, 0, 9, 1});
    EXPECT_EQ(vt.TrianglesOf(0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(vt.TrianglesOf(1), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(vt.TrianglesOf(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(vt.TrianglesOf(4), (std::vector<int>{2}));
    EXPECT_TRUE(vt.TrianglesOf(-1).empty());
    EXPECT_TRUE(vt.TrianglesOf(5).empty());
}

// A level grid of square cells, two triangles a cell.
engine::Mesh Grid(int cells, float cell) {
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) v.emplace_back(j * cell, 0.0f, i * cell);
    int w = cells + 1;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // Vertices run row by row along x. With 30 cells w is 31, so cell i=1, j=2 has corners
            // 33, 34, 64 and 65; its two triangles share the diagonal from a to d.
            int a = i * w + j, b = a + 1, c = a + w, d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    return engine::Mesh(std::move(v), std::move(t));
}

TEST(MeshPointSearch, OnAnEvenMeshMatchesEveryTriangleTried) {
    engine::Mesh mesh = Grid(30, 1.5f);
    engine::MeshPointSearch search(mesh);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> d(-10.0f, 55.0f);
    for (int q = 0; q < 400; ++q) {
        Vector3 query{d(random), d(random) * 0.2f, d(random)};
        auto fast = search.Closest(query);
        auto full = search.ClosestBruteForce(query);
        ASSERT_TRUE(fast.found);
        // Roots are compared so that the tolerance is a length, not a squared length.
        EXPECT_NEAR(std::sqrt(fast.sqrDistance), std::sqrt(full.sqrDistance), 1e-3f) << query.ToString();
    }
}

TEST(MeshPointSearch, AVertexWithoutTrianglesIsItsOwnAnswer) {
    engine::Mesh mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {50, 0, 50}}, {0, 1, 2});
    engine::MeshPointSearch search(mesh);
    auto r = search.Closest({52, 0, 50});
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.vertex, 3);
    EXPECT_EQ(r.triangles, 0);
    // The query is 2 from the lone vertex along x, hence 4 squared. The brute-force search must
    // count such vertices too, since the only triangle is far away.
    EXPECT_NEAR(r.sqrDistance, 4.0f, 1e-5f);
    EXPECT_NEAR(search.ClosestBruteForce({52, 0, 50}).sqrDistance, 4.0f, 1e-5f);
}

TEST(MeshPointSearch, AnEmptyMeshFindsNothing) {
    engine::MeshPointSearch search{engine::Mesh()};
    EXPECT_FALSE(search.Closest({0, 0, 0}).found);
    EXPECT_FALSE(search.ClosestBruteForce({0, 0, 0}).found);
}

class SplineTest : public testing_support::EngineTest {};

TEST_F(SplineTest, GivesItsPointsInWorldSpace) {
    engine::GameObject& g = engine::GameObject::Create("Spline");
    g.transform().SetPosition({10, 0, 0});
    g.transform().SetEulerAngles({0, 90, 0});
    auto* spline = g.AddComponent<engine::Spline>();
    spline->SetLocalControlPoints({{0, 0, 0}, {0, 1, 5}});
    auto world = spline->WorldControlPoints();
    ASSERT_EQ(world.size(), 2u);
    // The 90 degree yaw turns local +z into world +x, so (0, 1, 5) becomes (5, 1, 0), and the
    // position adds 10 to x.
    EXPECT_NEAR(world[1].x, 15.0f, 1e-4f);
    EXPECT_NEAR(world[1].y, 1.0f, 1e-4f);
    EXPECT_NEAR(world[1].z, 0.0f, 1e-4f);
}

}  // namespace
