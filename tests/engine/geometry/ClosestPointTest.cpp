#include <gtest/gtest.h>

#include <ostream>

#include "engine/geometry/ClosestPoint.h"
#include "tests/support/CaseNames.h"

using engine::Vector3;

namespace {

struct TriangleCase {
    const char* name;
    Vector3 a, b, c;
    Vector3 p;
    Vector3 expected;
};

void PrintTo(const TriangleCase& c, std::ostream* os) { *os << c.name; }

class ClosestPointOnTriangleTable : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(ClosestPointOnTriangleTable, GivesThePointOfTheRegion) {
    const auto& c = GetParam();
    Vector3 got = engine::ClosestPointOnTriangle(c.p, c.a, c.b, c.c);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
}

// A level right triangle on the ground, legs of 2 m along x and z.
constexpr Vector3 A{0, 0, 0}, B{2, 0, 0}, C{0, 0, 2};

INSTANTIATE_TEST_SUITE_P(
    Table, ClosestPointOnTriangleTable,
    ::testing::Values(
        TriangleCase{"interior from above", A, B, C, {0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}},
        TriangleCase{"interior from below", A, B, C, {0.5f, -1, 0.7f}, {0.5f, 0, 0.7f}},
        TriangleCase{"interior of the other winding", A, C, B, {0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}},
        TriangleCase{"beyond edge ab", A, B, C, {1, 0, -1}, {1, 0, 0}},
        TriangleCase{"beyond edge ac", A, B, C, {-1, 2, 1}, {0, 0, 1}},
        TriangleCase{"beyond edge bc", A, B, C, {2, 0, 2}, {1, 0, 1}},
        TriangleCase{"beyond corner a", A, B, C, {-1, 0, -1}, {0, 0, 0}},
        TriangleCase{"beyond corner b", A, B, C, {3, 0, -1}, {2, 0, 0}},
        TriangleCase{"beyond corner c", A, B, C, {-1, 1, 3}, {0, 0, 2}},
        // On an edge the inside test is not strict, so the edge point is taken.
        TriangleCase{"on edge ab", A, B, C, {1, 0, 0}, {1, 0, 0}},
        TriangleCase{"a line of three points", A, {1, 0, 0}, {2, 0, 0}, {1.5f, 1, 0}, {1.5f, 0, 0}},
        TriangleCase{"a point of a triangle", A, A, A, {1, 1, 1}, {0, 0, 0}},
        TriangleCase{"two corners in one", A, A, B, {1, 0, 1}, {1, 0, 0}},
        // A point beyond a corner is equally far from both edges through it; both give
        // the corner.
        TriangleCase{"tie of the two edges at corner b", A, B, C, {3, 0, -1}, {2, 0, 0}},
        TriangleCase{"tie of a line's edges", A, {2, 0, 0}, {4, 0, 0}, {3, 1, 0}, {3, 0, 0}}),
    testing_support::CaseName());

TEST(ClosestPointOnTriangle, AFlatTriangleTakesItsNearestEdgePoint) {
    // A triangle of three points on a line has no inside: p over its middle takes the edge
    // points. ab (0..4) and bc (from b back to c) both give (3, 0, 0); ac stops at c.
    Vector3 a{0, 0, 0}, b{4, 0, 0}, c{2, 0, 0};
    Vector3 got = engine::ClosestPointOnTriangle({3, 1, 0}, a, b, c);
    EXPECT_NEAR(got.x, 3.0f, 1e-6f);
    EXPECT_NEAR(got.y, 0.0f, 1e-6f);
}

TEST(ClosestPointOnEdge, AShortEdgeGivesItsStart) {
    Vector3 got = engine::ClosestPointOnEdge({5, 5, 5}, {1, 2, 3}, {1e-6f, 0, 0});
    EXPECT_NEAR(got.x, 1.0f, 1e-6f);
    EXPECT_NEAR(got.y, 2.0f, 1e-6f);
    EXPECT_NEAR(got.z, 3.0f, 1e-6f);
}

}  // namespace
